#pragma once
// Locshift's one window: a frame for each product set up on this
// workstation, with its data location, whether the product's marker file is
// there, and Update; Corvane's and Brevane's frames show, test and write the
// server settings too. Closing the window ends the program.
#include "platform/ui/Form.h"
#include "utilities/locshift/ProductFrame.h"

#include <map>
#include <memory>

namespace locshift {

class frmLocshift : public ui::Form {
    Q_OBJECT
public:
    frmLocshift();
    ~frmLocshift() override;

    // The frame of a product (every product has one; unconfigured ones are hidden).
    ProductFrame& frame(ProductId id) const { return *frames_.at(id); }
    ServerFields& cvServer() const;
    ServerFields& bvServer() const;

    // Reads the settings into the frames and hides the frames of products
    // that are not set up; Corvane's frame takes Brevane's place when only
    // Brevane's is hidden.
    void Form_Load();

    void cmdUpdate_Click(ProductId id);
    void cmdCVSQLTest_Click();
    void cmdBVSQLTest_Click();

    // The catalogs Test SQL logs on to (tests point them elsewhere).
    QString cvCatalog;
    QString bvCatalog = QStringLiteral("Brevane");

private:
    // Leaving a location box: its check, and when the marker file is not
    // there, the box and the focus back.
    void locationLeft(ProductFrame& f);
    void notThere(ProductFrame& f);
    void updateCorvane(ProductFrame& f);
    void updateBrevane(ProductFrame& f);

    std::map<ProductId, std::unique_ptr<ProductFrame>> frames_;
};

} // namespace locshift
