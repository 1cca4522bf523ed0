#pragma once
// A product's data location: as its box shows it, and whether the product's
// marker file is there.
#include "utilities/locshift/Products.h"

#include <QString>

namespace locshift {

// A stored location as its box shows it: "\" read as "/" and a "/" added at
// the end when it has none; empty stays empty.
QString LocationForBox(const QString& stored);

struct LocationCheck {
    bool found = false;
    QString status; // the text of the frame's status label
};

// Looks for the product's marker file at the box's text followed directly by
// the file's name (no separator put between; an empty box looks in the
// current folder), without regard to letter case. The status is the file's
// name and " File Exists" or " Not Found". Brevane alone answers an empty
// box with "Brevane not installed." and looks for nothing.
LocationCheck CheckProductLocation(const Product& product, const QString& boxText);

} // namespace locshift
