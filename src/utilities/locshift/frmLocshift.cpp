/*
 * Shows one frame per product, fills the frames from the stored settings and saves what the user
 * enters. The constructor builds the frames and wires their signals, and Form_Load fills them
 * afterwards. An Update click goes to cmdUpdate_Click, which checks the location before it saves;
 * Corvane and Brevane branch off because their server entries are saved along with the location. A
 * location that fails the check ends in notThere, whether it was found on Update or on leaving the
 * box.
 */
#include "utilities/locshift/frmLocshift.h"

#include "core/FocusEvents.h"
#include "core/TabOrder.h"
#include "platform/ui/MsgBox.h"
#include "utilities/locshift/LocshiftSettings.h"
#include "utilities/locshift/ServerFields.h"
#include "utilities/locshift/ServerTest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace locshift {

namespace {

void say(const QString& text, int icon = ui::vbInformation)
{
    ui::MsgBox(text, ui::vbOKOnly | icon, QLatin1String(kProgramTitle));
}

} // namespace

frmLocshift::frmLocshift() : ui::Form(QStringLiteral("frmLocshift")), cvCatalog(QStringLiteral("Corvane"))
{
    setWindowTitle(QStringLiteral("Locshift"));
    // Must come before everything below: frame() looks up with at(), which throws for a product
    // that has no entry yet.
    for (const Product& p : Products())
        frames_[p.id] = std::make_unique<ProductFrame>(this, p);

    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (ProductId id : {ProductId::Brevane, ProductId::Corvane})
        left->addWidget(frame(id).frame);
    for (ProductId id : {ProductId::Quenmar, ProductId::Taviel, ProductId::Dellmor, ProductId::Pellith})
        right->addWidget(frame(id).frame);
    left->addStretch();
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);

    // The tab order goes down the left column, then down the right one. The products are named in
    // the same order as in the layouts above, so a frame that moves there has to move here too.
    std::vector<QWidget*> chain;
    for (ProductId id :
         {ProductId::Brevane, ProductId::Corvane, ProductId::Quenmar, ProductId::Taviel, ProductId::Dellmor, ProductId::Pellith})
        for (QWidget* w : frame(id).tabChain())
            chain.push_back(w);
    core::SetTabOrder(chain);

    for (auto& [id, f] : frames_) {
        ProductFrame* pf = f.get();
        // The ID is copied under its own name because a structured binding cannot be captured
        // directly before C++20. The raw pf below stays good because frames_ keeps each
        // ProductFrame on the heap, where it does not move.
        QObject::connect(pf->cmdUpdate, &QPushButton::clicked, this, [this, id = id] { cmdUpdate_Click(id); });
        if (pf->product.checkOnLeave)
            core::OnLostFocus(pf->txtLocation, [this, pf] { locationLeft(*pf); });
    }
    QObject::connect(cvServer().cmdTest, &QPushButton::clicked, this, &frmLocshift::cmdCVSQLTest_Click);
    QObject::connect(bvServer().cmdTest, &QPushButton::clicked, this, &frmLocshift::cmdBVSQLTest_Click);
    // the size with every frame and field shown; hidden ones leave their room
    setFixedSize(sizeHint());
}

frmLocshift::~frmLocshift() = default;

// Both accessors dereference server without a test, so the frames of Corvane and Brevane must have
// their server fields.
ServerFields& frmLocshift::cvServer() const { return *frame(ProductId::Corvane).server; }
ServerFields& frmLocshift::bvServer() const { return *frame(ProductId::Brevane).server; }

void frmLocshift::Form_Load()
{
    const LocshiftView view = ReadLocshiftSettings();
    for (const Product& p : Products()) {
        ProductFrame& f = frame(p.id);
        const bool shown = view.shown(p.id);
        f.frame->setVisible(shown);
        // Skipped before locations.at below, which would throw for a product without a location
        // entry.
        if (!shown)
            continue;
        f.txtLocation->setText(view.locations.at(p.id));
        // The result is dropped on purpose of loading: a wrong location brings up no box from
        // here, unlike on leaving the field or on Update.
        f.CheckProductLocation();
        if (p.id == ProductId::Brevane) {
            bvServer().show(view.brevane);
            bvServer().ShowTrustedConnectionFields();
        } else if (p.id == ProductId::Corvane) {
            ServerFields& cv = cvServer();
            (view.corvaneOnServer ? cv.optSQLServer : cv.optAccess)->setChecked(true);
            // The stored server entry is loaded only when Corvane is kept on a server; with Access
            // the entry fields are left as they were.
            if (view.corvaneOnServer)
                cv.show(view.corvane);
            cv.ShowSQLServerFields();
        }
    }
}

void frmLocshift::locationLeft(ProductFrame& f)
{
    // Brevane may have no location at all, so an empty box is let go without a check, as
    // updateBrevane does.
    if (f.product.id == ProductId::Brevane && f.txtLocation->text().isEmpty())
        return;
    if (!f.CheckProductLocation())
        notThere(f);
}

void frmLocshift::notThere(ProductFrame& f)
{
    say(QStringLiteral("Database is not at that location."));
    // The focus is set after the box has been answered, so the user lands in the field that
    // failed.
    f.txtLocation->setFocus();
}

void frmLocshift::cmdUpdate_Click(ProductId id)
{
    ProductFrame& f = frame(id);
    if (id == ProductId::Corvane)
        return updateCorvane(f);
    if (id == ProductId::Brevane)
        return updateBrevane(f);
    // Checked again even for products checked on leaving the box, since that check only warns and
    // does not stop a later Update.
    if (!f.CheckProductLocation())
        return notThere(f);
    if (UpdateLocation(f.product, f.txtLocation->text()) == UpdateOutcome::Saved)
        say(QString::fromLatin1(f.product.updatedText));
}

void frmLocshift::updateCorvane(ProductFrame& f)
{
    if (!f.CheckProductLocation())
        return notThere(f);
    ServerFields& cv = cvServer();
    const UpdateOutcome outcome = UpdateCorvane(f.txtLocation->text(), cv.onServer(), cv.entry());
    if (outcome != UpdateOutcome::Saved)
        return;
    // The stored password is read again after the save, so the mark shows what is now on file.
    // With the trusted connection ticked it is off even if a password is stored.
    if (cv.onServer())
        cv.showPasswordStored(!cv.chkTrust->isChecked() && !StoredServerPassword(ProductId::Corvane).isEmpty());
    say(QString::fromLatin1(f.product.updatedText));
}

void frmLocshift::updateBrevane(ProductFrame& f)
{
    // An empty location goes straight on to the save; only one that was typed in has to pass the
    // check.
    if (!f.txtLocation->text().isEmpty() && !f.CheckProductLocation())
        return notThere(f);
    ServerFields& bv = bvServer();
    if (UpdateBrevane(f.txtLocation->text(), bv.entry()) != UpdateOutcome::Saved)
        return;
    bv.showPasswordStored(!bv.chkTrust->isChecked() && !StoredServerPassword(ProductId::Brevane).isEmpty());
    say(QString::fromLatin1(f.product.updatedText));
}

void frmLocshift::cmdCVSQLTest_Click()
{
    // Tests the entries as they stand in the fields, saved or not; the stored password is handed
    // over beside them.
    TestServerLogon(QStringLiteral("Corvane"), cvServer().entry(), cvCatalog, StoredServerPassword(ProductId::Corvane));
}

void frmLocshift::cmdBVSQLTest_Click()
{
    TestServerLogon(QStringLiteral("Brevane"), bvServer().entry(), bvCatalog, StoredServerPassword(ProductId::Brevane));
}

} // namespace locshift
