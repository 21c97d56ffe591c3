#pragma once

// All display formatting of numbers: the display masks, RightAlign, the leading-number
// reader, number to text without a mask and conversion to Integer.

#include "core/currency.h"

#include <string>
#include <string_view>

// Formats a number through one of the display masks ("###", "####", "00", "###.00", "###.##",
// "0.########", "#.########", ".########", "##,,###.00", "###,,###.00", "####,,###.00",
// "###,###.00"). Decimals are rounded half away from zero on the number's decimal value:
// a Currency exactly, a double read to 15 significant digits, a float to 7.
std::string FormatMask(Currency value, std::string_view mask);
std::string FormatMask(double value, std::string_view mask);
std::string FormatMask(float value, std::string_view mask);
std::string FormatMask(int value, std::string_view mask);

// Right-aligns text in exactly `width` characters with leading blanks; a longer text is cut
// to its first `width` characters.
std::string RightAlign(std::string_view text, int width);

// Like RightAlign, but a longer text is returned whole: an amount is never cut to fit.
std::string RightAlignWhole(std::string_view text, int width);

// The leading-number rule: blanks, tabs and line feeds are skipped wherever they stand, then
// digits with at most one decimal point are read up to the first character that cannot continue
// the number. Nothing read gives 0. A number too large for a double reads as infinity, which no
// Currency holds, so storing it fails like any other amount that does not fit; a number too small
// for one reads as 0.
double ReadLeadingNumber(std::string_view text);

// Reads a number back from the form a field shows it in: like ReadLeadingNumber, but the given
// currency symbol, thousands separators and a trailing percent sign are passed over, so
// "$100,000.00" reads as 100000.
double ReadShownNumber(std::string_view text, std::string_view currencySymbol);

// Number to text without a mask: a leading blank for a positive number (or zero), a minus sign
// for a negative one. NumberToText(3) == " 3".
std::string NumberToText(double value);

// Converts to a 16-bit Integer, a half going to the even neighbour.
// Throws ArithmeticError when the result does not fit in 16 bits.
int ToInteger(double value);
