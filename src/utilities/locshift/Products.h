#pragma once
// The products whose data locations Locshift shows: Corvane and the maker's
// other products that keep theirs in the same settings store.
#include <QString>

#include <vector>

namespace locshift {

// The program's title: the caption of its boxes.
inline constexpr const char* kProgramTitle = "Locshift";

enum class ProductId { Brevane, Corvane, Pellith, Taviel, Quenmar, Dellmor };

struct Product {
    ProductId id;
    const char* code; // "BV": the settings application and the controls' infix (txtBVLocation)
    const char* marker; // the file that marks the product's data folder ("BV_USERS.MDB")
    const char* frame; // the frame's name
    const char* caption; // the frame's caption
    const char* updatedText; // the box after Update
    bool checkOnLeave; // the location box is checked when it loses the focus

    QString application() const { return QLatin1String(code); }
    // "BV Data Path"
    QString locationKey() const { return QLatin1String(code) + QStringLiteral(" Data Path"); }
};

// In the order of the window's load: Brevane, Corvane, Pellith, Taviel,
// Quenmar, Dellmor.
const std::vector<Product>& Products();
const Product& ProductOf(ProductId id);

// The companion of Brevane, whose server settings the Brevane frame edits too.
inline constexpr const char* kSarnel = "Sarnel";

// The settings section of every value Locshift reads and writes.
inline QString dataSection() { return QStringLiteral("Data"); }

} // namespace locshift
