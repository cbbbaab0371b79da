// Reading the server's catalogue text: a run of "TYPE?name:" tokens.
#pragma once

#include <functional>
#include <string_view>

// The three categories the catalogue shows, by list index; -1 for a type of none of them.
enum CatalogCategory : int {
    CATALOG_NONE = -1,
    CATALOG_TRAINS = 0, // "TRAIN", ids from 0
    CATALOG_TRACKS = 1, // "TRACK", ids from 1000
    CATALOG_CARS = 2,   // "CAR", ids from 50
};

// Item names are copied into 64-byte fields and into the picture path "hud/" + name + ".pcx",
// built in 48 bytes: a longer name is no item.
constexpr size_t CATALOG_NAME_MAX = 39;

// The category of a catalogue type: it begins with "TRAIN", "CAR" or "TRACK", in any case,
// tested in that order.
CatalogCategory CategoryOfType(std::string_view type);

// Calls item(type, name) for every piece between ":" that holds a "?", cut at its first "?",
// in the order of the text. Empty pieces and pieces without "?" are skipped, and so is a piece
// whose name is longer than CATALOG_NAME_MAX.
void ForEachCatalogToken(std::string_view text,
                         const std::function<void(std::string_view type, std::string_view name)>& item);

// The first ItemId of a category's list (0, 1000, 50), 0 for none.
int FirstItemIdOf(int category);
