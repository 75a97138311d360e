#include "app/program.h"

namespace app {

int menuHelpTopic(int menu, int item) {
  static const int base[7] = {0, 1, 7, 12, 17, 22, 31};
  if (menu < 1 || menu > 6) return 5;
  int k = base[menu] + (item > 0 ? item : 0);
  if (k == 1) return 5;
  if (k == 2) return 6;
  return k + 7;
}

int fieldHelpTopic(int f) {
  struct Range {
    int first, last, topic;
  };
  static const Range table[] = {
      {1, 6, 42},    {7, 12, 43},   {13, 14, 50},  {15, 16, 51},  {17, 18, 52},  {19, 19, 44},
      {20, 27, 46},  {28, 28, 47},  {29, 29, 32},  {30, 32, 57},  {33, 33, 43},  {34, 42, 48},
      {43, 45, 49},  {46, 48, 61},  {49, 49, 33},  {50, 51, 62},  {52, 53, 63},  {54, 54, 43},
      {55, 58, 54},  {59, 59, 43},  {60, 61, 55},  {62, 63, 56},  {64, 64, 43},  {65, 68, 53},
      {69, 69, 42},  {70, 72, 64},  {73, 76, 65},  {77, 84, 66},  {85, 86, 67},  {87, 87, 42},
      {88, 90, 60},  {91, 91, 69},  {92, 92, 68},  {93, 93, 69},  {94, 94, 42},  {95, 96, 59},
      {97, 99, 42},  {100, 100, 19}, {101, 102, 58}};
  for (const Range& r : table)
    if (f >= r.first && f <= r.last) return r.topic;
  return 42;
}

}  // namespace app

namespace app {

void hotKeyHook(core::ProgramState& st, int key, int menu, int item) {
  (void)st;
  switch (key) {
    case 187:  // F1 in the menu bar: help on the menu position
      (void)menuHelpTopic(menu, item);
      break;
    case 59:  // F1 in a dialog: help on the field
      break;
    case 188:
    case 60:  // F2: report browser on the report file
      break;
    case 189:
    case 61:  // F3: variable chooser
      break;
    case 196:
    case 67:  // F10 in the menu bar, F9 raw: form feed to the printer
      break;
    default: break;
  }
}

}  // namespace app
