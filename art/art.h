#pragma once

#include "platform/packed_picture.h"

#include <array>

// The game's pictures, drawn by art/generator into art/pictures/*.png and packed into the
// program by the build: each is kept once, as palette indices of the fewest bits that hold its
// colours, compressed; platform::ToImage and platform::ImageList unpack them where they are used.
namespace art {

// 250 x 450, 16 colours of the standard palette: what the ticket shows before the first purchase.
const platform::PackedPicture &StartPicture();
// 250 x 450, opaque everywhere: ticket design n (0 or 1).
const platform::PackedPicture &DesignPicture(int design);
// 250 x 450, alpha 0 or 255 only: the coating; its alpha is the 1-bit mask.
const platform::PackedPicture &CoatingPicture();
// 34 x 28, alpha 0 or 255 only: symbol n (0 to 9); only the alpha, the glyph, is ever drawn.
const platform::PackedPicture &SymbolPicture(int symbol);
// 32 x 32: the program's emblem on a transparent surround (window icon, top-prize emblem).
const platform::PackedPicture &ProgramIcon();
// The emblem as the application icon, drawn anew for each of these sizes (at 32 it is
// ProgramIcon): size x size, alpha 0 or 255 only.
inline constexpr std::array<int, 7> ApplicationIconSizes = { 16, 24, 32, 48, 64, 128, 256 };
// Precondition: size is one of ApplicationIconSizes.
const platform::PackedPicture &ApplicationIcon(int size);
// 32 x 32, opaque: a C in a ring on a grey square.
const platform::PackedPicture &CopyrightIcon();
// 416 x 494, 16 colours of which only black, white and two greys: the rules page.
const platform::PackedPicture &RulesPicture();

} // namespace art
