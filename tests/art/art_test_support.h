#pragma once

#include "platform/packed_picture.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

// A picture of the program as an image.
inline QImage ReadPicture(const platform::PackedPicture &picture)
{
    return platform::ToImage(picture);
}
