#pragma once
// The one money format of the game: counters, piles and upgrade buttons all show money so.

#include <string>

namespace park::IntExtensions {

// Below 1000 (negatives included) the plain integer; otherwise one decimal and K, M or B.
// The unit is picked on the integer, so 999999 reads "1000.0K", not "1.0M".
std::string ToStringWithAbbreviations(int number);

}  // namespace park::IntExtensions
