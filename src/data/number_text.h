// The decimal conversion of a data field: optional sign, digits with an
// optional decimal point, optional exponent; the whole text must be a number.
#pragma once
#include <string_view>

namespace data {

// False for an empty text, a lone ".", anything else that is not wholly a
// number, and a magnitude beyond the range of a double.
bool parseNumber(std::string_view t, double& value);

}  // namespace data
