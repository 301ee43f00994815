#include "art/art.h"

#include "art/pictures.h"

#include <array>

namespace art {

const platform::PackedPicture &StartPicture()
{
    return pictures::start;
}

const platform::PackedPicture &DesignPicture(int design)
{
    return design == 0 ? pictures::design0 : pictures::design1;
}

const platform::PackedPicture &CoatingPicture()
{
    return pictures::coating;
}

const platform::PackedPicture &SymbolPicture(int symbol)
{
    static const std::array<const platform::PackedPicture *, 10> symbols = {
        &pictures::symbol0, &pictures::symbol1, &pictures::symbol2, &pictures::symbol3,
        &pictures::symbol4, &pictures::symbol5, &pictures::symbol6, &pictures::symbol7,
        &pictures::symbol8, &pictures::symbol9,
    };
    return *symbols.at(static_cast<std::size_t>(symbol));
}

const platform::PackedPicture &ProgramIcon()
{
    return pictures::icon;
}

const platform::PackedPicture &ApplicationIcon(int size)
{
    switch (size) {
    case 16:
        return pictures::icon16;
    case 24:
        return pictures::icon24;
    case 48:
        return pictures::icon48;
    case 64:
        return pictures::icon64;
    case 128:
        return pictures::icon128;
    case 256:
        return pictures::icon256;
    default:
        return pictures::icon;
    }
}

const platform::PackedPicture &CopyrightIcon()
{
    return pictures::copyright;
}

const platform::PackedPicture &RulesPicture()
{
    return pictures::rules;
}

} // namespace art
