#pragma once
// The separator characters of the game's texts, as UTF-16 code units; the ones that
// are no ASCII also as their UTF-8 bytes, for code that scans the bytes directly.
#include <string_view>

namespace farsail::sep {

inline constexpr char16_t kItem = u'|';         // items of a list, points of a point list
inline constexpr char16_t kField = u'_';        // fields of one item ("4_1"), x and y of a point
inline constexpr char16_t kKeyValue = u':';     // key and value; coordinates of a base vector 'x:y:z'
inline constexpr char16_t kEntry = u',';        // entries of an index; coordinates inside "(x,y,z)"
inline constexpr char16_t kCoordinate = u'#';   // coordinates of a scene point 'x#y#z'
inline constexpr char16_t kStep = u'^';         // steps of a step list
inline constexpr char16_t kStepAward = u'&';    // a step's threshold and its award
inline constexpr char16_t kStoryPart = u'-';    // the three parts of a story key '1-2-13'
inline constexpr char16_t kCell = u'\u2195';    // '↕' between table cells
inline constexpr char16_t kRow = u'\u22DA';     // '⋚' between table rows
inline constexpr char16_t kStream = u'\u271F';  // '✟' between keys and values of a server value stream
inline constexpr char16_t kBody = u'\u2642';    // '♂' around a server body

inline constexpr std::string_view kCellUtf8 = "\xE2\x86\x95";    // '↕'
inline constexpr std::string_view kRowUtf8 = "\xE2\x8B\x9A";     // '⋚'
inline constexpr std::string_view kStreamUtf8 = "\xE2\x9C\x9F";  // '✟'
inline constexpr std::string_view kBodyUtf8 = "\xE2\x99\x82";    // '♂'

}  // namespace farsail::sep
