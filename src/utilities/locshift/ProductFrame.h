#pragma once
// One product's frame of the Locshift window: its location box, status label
// and Update button, and for Corvane and Brevane the server fields.
#include "utilities/locshift/LocationCheck.h"
#include "utilities/locshift/Products.h"

#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace locshift {

class ServerFields;

class ProductFrame {
public:
    ProductFrame(QWidget* window, const Product& product);
    ~ProductFrame();

    const Product& product;
    QGroupBox* frame;
    QLineEdit* txtLocation; // txt<code>Location
    QLabel* lblStatus; // lbl<code>Status
    QPushButton* cmdUpdate; // cmd<code>Update
    // Brevane and Corvane; null for the others.
    std::unique_ptr<ServerFields> server;

    // The product's check of the location box: sets the status label and
    // answers whether the marker file is there.
    bool CheckProductLocation();

    std::vector<QWidget*> tabChain() const;
};

} // namespace locshift
