#pragma once

#include "platform/packed_picture.h"

// The game's pictures as the build packs them from art/pictures/*.png (by art/packer).
namespace art::pictures {

extern const platform::PackedPicture start;
extern const platform::PackedPicture design0;
extern const platform::PackedPicture design1;
extern const platform::PackedPicture coating;
extern const platform::PackedPicture symbol0;
extern const platform::PackedPicture symbol1;
extern const platform::PackedPicture symbol2;
extern const platform::PackedPicture symbol3;
extern const platform::PackedPicture symbol4;
extern const platform::PackedPicture symbol5;
extern const platform::PackedPicture symbol6;
extern const platform::PackedPicture symbol7;
extern const platform::PackedPicture symbol8;
extern const platform::PackedPicture symbol9;
extern const platform::PackedPicture icon;
extern const platform::PackedPicture copyright;
extern const platform::PackedPicture icon16;
extern const platform::PackedPicture icon24;
extern const platform::PackedPicture icon48;
extern const platform::PackedPicture icon64;
extern const platform::PackedPicture icon128;
extern const platform::PackedPicture icon256;
extern const platform::PackedPicture rules;

} // namespace art::pictures
