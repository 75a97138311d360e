// The partition sort shared by the value store and the record table: middle
// element as pivot, two indices closing in, whole items swapped. Not stable.
#pragma once
#include <cstdint>

namespace numeric::detail {

// Sorts items s..e. keyOf(i) gives item i's key, less(a, b) orders keys and
// swapItems(i, j) exchanges two items. The smaller part is sorted by recursion and
// the larger one by the loop, so the depth stays logarithmic.
template <class KeyOf, class Less, class SwapItems>
void quicksort(int64_t s, int64_t e, const KeyOf& keyOf, const Less& less,
               const SwapItems& swapItems) {
  while (s < e) {
    const auto pivot = keyOf((s + e) / 2);
    int64_t i = s, j = e;
    do {
      while (less(keyOf(i), pivot)) ++i;
      while (less(pivot, keyOf(j))) --j;
      if (i <= j) {
        swapItems(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - s < e - i) {
      quicksort(s, j, keyOf, less, swapItems);
      s = i;
    } else {
      quicksort(i, e, keyOf, less, swapItems);
      e = j;
    }
  }
}

}  // namespace numeric::detail
