/*
 * Lets the user pick a picture source and set it up before a scan. A change in the source box runs
 * sourceChanged, which ends every live picture and then shows the scanner page, filled from that
 * source, or the camera page with its live picture. The scan button passes a scanner's settings to
 * the source before the dialog is accepted; chosen() gives the source itself. The dialog holds
 * only a reference to the list it was given, so the list must outlive it.
 */
#include "clienttools/frmScanSetup.h"

#include "core/WindowParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace clienttools {

frmScanSetup::frmScanSetup(const PictureSourceList& sources, int chosen, QWidget* parent) : QDialog(parent), sources_(sources)
{
    setObjectName(QStringLiteral("frmScanSetup"));
    setWindowTitle(QStringLiteral("Scan Set-up"));
    cboSource = new QComboBox(this);
    cboSource->setObjectName(QStringLiteral("cboSource"));
    for (const auto& s : sources_)
        cboSource->addItem(s->name());
    pages_ = new QStackedWidget(this);
    auto* scanner = new QWidget(pages_);
    cboMode = new QComboBox(scanner);
    cboMode->setObjectName(QStringLiteral("cboMode"));
    cboResolution = new QComboBox(scanner);
    cboResolution->setObjectName(QStringLiteral("cboResolution"));
    auto* form = new QFormLayout(scanner);
    form->addRow(QStringLiteral("Mode"), cboMode);
    form->addRow(QStringLiteral("Resolution (dpi)"), cboResolution);
    auto* live = new QVideoWidget(pages_);
    live->setMinimumSize(320, 240);
    live_ = live;
    pages_->addWidget(scanner);
    pages_->addWidget(live);
    cmdScan = core::MakeButton(this, QStringLiteral("&Scan"), QStringLiteral("cmdScan"));
    cmdScan->setDefault(true);
    cmdCancel = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));
    auto* buttons = core::ButtonsAtRight({cmdScan, cmdCancel});
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Source"), cboSource);
    layout->addLayout(top);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    connect(cboSource, &QComboBox::currentIndexChanged, this, &frmScanSetup::sourceChanged);
    connect(cmdScan, &QPushButton::clicked, this, &frmScanSetup::accepted);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A chosen index outside the list falls back to 0. Adding the items has already selected row
    // 0, so setting 0 again emits no signal, and only the direct call below fills the page then.
    cboSource->setCurrentIndex(chosen >= 0 && chosen < int(sources_.size()) ? chosen : 0);
    sourceChanged(cboSource->currentIndex());
}

// The sources live on after the dialog, so each is told to drop live_ before QWidget deletes that
// child.
frmScanSetup::~frmScanSetup()
{
    for (const auto& s : sources_)
        s->showLive(nullptr);
}

void frmScanSetup::sourceChanged(int index)
{
    for (const auto& s : sources_)
        s->showLive(nullptr);
    // With no sources the box's index is -1.
    if (index < 0 || index >= int(sources_.size()))
        return;
    PictureSource& s = *sources_[std::size_t(index)];
    cboMode->clear();
    cboResolution->clear();
    if (s.isCamera()) {
        pages_->setCurrentIndex(1);
        cmdScan->setText(QStringLiteral("&Capture"));
        s.showLive(live_);
        return;
    }
    pages_->setCurrentIndex(0);
    cmdScan->setText(QStringLiteral("&Scan"));
    cboMode->addItems(s.modes());
    for (int dpi : s.resolutions())
        cboResolution->addItem(QString::number(dpi), dpi);
}

void frmScanSetup::accepted()
{
    // A camera takes no settings here. An empty resolution box passes 0, as an invalid QVariant
    // converts to 0.
    if (PictureSource* s = chosen(); s && !s->isCamera())
        s->choose(cboMode->currentText(), cboResolution->currentData().toInt());
    accept();
}

PictureSource* frmScanSetup::chosen() const
{
    const int i = cboSource->currentIndex();
    return i >= 0 && i < int(sources_.size()) ? sources_[std::size_t(i)].get() : nullptr;
}

} // namespace clienttools
