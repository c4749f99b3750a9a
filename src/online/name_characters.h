#pragma once

namespace stackmate::online {

// The Unicode classes a player's name is cleaned by (tables from Unicode 15, made by
// scripts/unicode_name_tables.cpp).
// Format characters, line and paragraph separators (Cf, Zl, Zp): invisible, or they reorder
// or break the text around them (bidi overrides and isolates, zero-width joiners and spaces).
bool IsInvisibleFormat(long codePoint);
// Combining marks (Mn, Mc, Me): they stack on the character before them.
bool IsCombiningMark(long codePoint);
// Space separators (Zs): the blank and the other spaces (no-break, ideographic, ...).
bool IsSpaceSeparator(long codePoint);

}  // namespace stackmate::online
