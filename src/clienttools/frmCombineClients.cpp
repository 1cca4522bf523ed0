#include "clienttools/frmCombineClients.h"

#include "clienttools/CombineLookup.h"
#include "core/CombineClients.h"
#include "core/Connections.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace clienttools {

namespace {

QGroupBox* clientFrame(const char* title, const char* frameName, QLabel* (&labels)[6], const char* name, QWidget* parent)
{
    auto* frame = new QGroupBox(QString::fromLatin1(title), parent);
    frame->setObjectName(QString::fromLatin1(frameName));
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < 6; ++i) {
        // a long name or address is shortened with "...", whole in its tool tip
        labels[i] = new ui::ElidedLabel(frame);
        labels[i]->setObjectName(QString::fromLatin1(name) + u'_' + QString::number(i));
        labels[i]->setMinimumWidth(380);
        layout->addWidget(labels[i]);
    }
    layout->addStretch(1);
    return frame;
}

} // namespace

frmCombineClients::frmCombineClients() : ui::Form(QStringLiteral("frmCombineClients"))
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Combine Clients"));
    auto* grid = new QGridLayout(this);
    const char* prompts[] = {"Client ID to move:", "Destination Client ID:"};
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_") + QString::number(i));
        Text1[i]->installEventFilter(this);
        grid->addWidget(new QLabel(QString::fromLatin1(prompts[i]), this), 0, i * 2);
        grid->addWidget(Text1[i], 0, i * 2 + 1);
    }
    grid->addWidget(clientFrame("Client to Move ", "Frame1", Label2, "Label2", this), 1, 0, 1, 2);
    grid->addWidget(clientFrame("Destination Client ", "Frame2", Label3, "Label3", this), 1, 2, 1, 2);
    cmdProceed = new QPushButton(QStringLiteral("&Proceed"), this);
    cmdProceed->setObjectName(QStringLiteral("cmdProceed"));
    SSCommand1 = new QPushButton(QStringLiteral("Cancel"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdProceed);
    buttons->addWidget(SSCommand1);
    grid->addLayout(buttons, 2, 0, 1, 4);
    setCancelButton(SSCommand1);
    // every typed digit looks the client up again; an emptied box keeps its
    // side until the box loses the focus
    connect(Text1[0], &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            ShowSource();
    });
    connect(Text1[1], &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            ShowDestination();
    });
    connect(cmdProceed, &QPushButton::clicked, this, &frmCombineClients::cmdProceed_Click);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { unload(); });
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], cmdProceed);
    setTabOrder(cmdProceed, SSCommand1);
    adjustSize();
    setMinimumSize(size());
    core::MoveToScreenBottomLeft(this);
}

bool frmCombineClients::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1[0] || watched == Text1[1]) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()) {
                QApplication::beep();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // the side follows its box when the focus leaves it
            if (watched == Text1[0])
                ShowSource();
            else
                ShowDestination();
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCombineClients::display(QLineEdit* box, QLabel* const (&labels)[6])
{
    for (QLabel* l : labels)
        l->clear();
    if (box->text().isEmpty())
        return;
    const std::optional<int> id = ParseClientId(box->text());
    if (!id) {
        labels[0]->setText(QStringLiteral("ID not on File"));
        return;
    }
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        const std::array<QString, 6> lines = CombineDisplayLines(c, *id);
        for (int i = 0; i < 6; ++i)
            labels[i]->setText(lines[size_t(i)]);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                   ui::vbCritical);
    }
    core::CloseConnection(c);
}

void frmCombineClients::ShowSource() { display(Text1[0], Label2); }

void frmCombineClients::ShowDestination() { display(Text1[1], Label3); }

bool frmCombineClients::validId(int box, int& id)
{
    const auto refuse = [this, box](const QString& text) {
        ui::MsgBox(text, ui::vbInformation);
        Text1[box]->setFocus();
        return false;
    };
    const std::optional<int> parsed = ParseClientId(Text1[box]->text());
    if (!parsed)
        return refuse(QStringLiteral("\"") + Text1[box]->text() + QStringLiteral("\" is not a client ID."));
    id = *parsed;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    bool onFile = false;
    try {
        onFile = ClientOnFile(c, id);
    } catch (const db::DbError& e) {
        core::CloseConnection(c);
        return refuse(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description());
    }
    core::CloseConnection(c);
    if (!onFile)
        return refuse(QStringLiteral("Client ID ") + QString::number(id) + QStringLiteral(" is not on file."));
    return true;
}

void frmCombineClients::cmdProceed_Click()
{
    if (Text1[0]->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You must first provide a source ID."), ui::vbInformation);
        Text1[0]->setFocus();
        return;
    }
    if (Text1[1]->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You must first provide a destination ID."), ui::vbInformation);
        Text1[1]->setFocus();
        return;
    }
    int source = 0;
    int destination = 0;
    if (!validId(0, source) || !validId(1, destination))
        return;
    if (source == destination) {
        ui::MsgBox(QStringLiteral("The client to move and the destination client are the same client."), ui::vbInformation);
        Text1[1]->setFocus();
        return;
    }
    cmdProceed->setEnabled(false);
    const core::CombineOutcome outcome = core::CombineClientRecords(destination, source, this);
    if (outcome == core::CombineOutcome::Complete) {
        ui::MsgBox(QStringLiteral("Combine complete."), ui::vbInformation);
        for (QLineEdit* box : Text1)
            box->clear();
        for (QLabel* l : Label2)
            l->clear();
        for (QLabel* l : Label3)
            l->clear();
    }
    cmdProceed->setEnabled(true);
}

} // namespace clienttools
