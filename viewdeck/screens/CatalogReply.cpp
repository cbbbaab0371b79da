/*
 * Cuts the catalogue text into type and name pairs without copying, and maps types to categories
 * and categories to their first ids.
 */
#include "viewdeck/screens/CatalogReply.h"

#include <cctype>

namespace {

// The prefix must be given in upper case, since only the text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

CatalogCategory CategoryOfType(std::string_view type) {
    if (StartsWithNoCase(type, "TRAIN")) {
        return CATALOG_TRAINS;
    }
    if (StartsWithNoCase(type, "CAR")) {
        return CATALOG_CARS;
    }
    if (StartsWithNoCase(type, "TRACK")) {
        return CATALOG_TRACKS;
    }
    return CATALOG_NONE;
}

// The views passed to item point into text, so a callback that keeps a name must copy it.
void ForEachCatalogToken(std::string_view text,
                         const std::function<void(std::string_view type, std::string_view name)>& item) {
    while (!text.empty()) {
        const size_t end = text.find(':');
        const std::string_view piece = text.substr(0, end);
        // The last piece needs no colon: "TRAIN?0001:CAR?0050" gives both items, and the emptied
        // text then ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t mark = piece.find('?');
        if (mark == std::string_view::npos) {
            continue;
        }
        // A later "?" stays in the name, and an empty name still makes an item.
        const std::string_view name = piece.substr(mark + 1);
        if (name.size() > CATALOG_NAME_MAX) {
            continue;
        }
        item(piece.substr(0, mark), name);
    }
}

int FirstItemIdOf(int category) {
    switch (category) {
    case CATALOG_TRACKS:
        return 1000;
    case CATALOG_CARS:
        return 50;
    default:
        return 0;
    }
}
