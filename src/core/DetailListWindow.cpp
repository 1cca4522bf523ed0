/*
 * Builds the options window for a printed listing and leaves the printing to the derived class.
 * The constructor makes the title boxes, a ticked box for each section and the two buttons;
 * showWithTitles stores the title lines and raises the window, and onActivate copies them into the
 * boxes. Proceed calls the derived proceed(), which can reach the section boxes through section().
 */
#include "core/DetailListWindow.h"

#include "platform/ui/FormRegistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

DetailListWindow::DetailListWindow(const QString& name, const QString& caption,
                                   const QList<std::pair<const char*, const char*>>& sections, QSize size)
    : ui::Form(name)
{
    setWindowTitle(caption);
    auto* titles = new QGroupBox(QStringLiteral("Report Title Lines "), this);
    auto* titlesLayout = new QVBoxLayout(titles);
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new QLineEdit(titles);
        Text1[i]->setObjectName(QStringLiteral("Text1_") + QString::number(i));
        Text1[i]->setFont(QFont(QStringLiteral("Arial")));
        titlesLayout->addWidget(Text1[i]);
    }
    auto* detail = new QGroupBox(QStringLiteral("Detail to Report  "), this);
    auto* detailLayout = new QVBoxLayout(detail);
    for (const auto& [text, boxName] : sections) {
        auto* box = new QCheckBox(QString::fromLatin1(text), detail);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setChecked(true);
        detailLayout->addWidget(box);
        // Kept in the order of `sections`, so section(0) is the first box listed.
        sections_ << box;
    }
    ProceedButton = new QPushButton(QStringLiteral("&Proceed"), this);
    ProceedButton->setObjectName(QStringLiteral("ProceedButton"));
    ProceedButton->setToolTip(QStringLiteral("Click here to start generating the report."));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setToolTip(QStringLiteral("Click here if you don't want the start the report at this time."));
    setDefaultButton(ProceedButton);
    setCancelButton(CancelButton);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ProceedButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(titles);
    left->addWidget(detail);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // proceed() is pure virtual here; the lambda calls it at the click, when the derived object is
    // complete, and not during this constructor.
    connect(ProceedButton, &QPushButton::clicked, this, [this] { proceed(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { unload(); });
    // The parameter hides the widget's own size(), hence this->size() below. If the layout needs
    // more than the size given, the minimum set next enlarges the window.
    resize(size);
    // the window is never made smaller than it is first laid out
    setMinimumSize(this->size().expandedTo(minimumSizeHint()));
}

void DetailListWindow::onActivate()
{
    const QString* lines[] = {&TitleLine1, &TitleLine2, &TitleLine3, &TitleLine4};
    // The stored lines replace whatever the boxes hold, at each activation.
    for (int i = 0; i < 4; ++i)
        Text1[i]->setText(*lines[i]);
}

void DetailListWindow::enableButtons(bool enabled)
{
    ProceedButton->setEnabled(enabled);
    CancelButton->setEnabled(enabled);
}

void DetailListWindow::showWithTitles(const QString& line1, const QString& line2, const QString& line3, const QString& line4)
{
    TitleLine1 = line1;
    TitleLine2 = line2;
    TitleLine3 = line3;
    TitleLine4 = line4;
    // Raised last, so an activation that follows finds the new lines already stored.
    ui::bringToFront(*this);
}

} // namespace core
