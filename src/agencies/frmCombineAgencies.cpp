#include "agencies/frmCombineAgencies.h"

#include "agencies/CombineAgencies.h"
#include "core/Connections.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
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

namespace agencies {

namespace {

QGroupBox* agencyFrame(const char* title, QLabel* (&labels)[6], const char* name, QWidget* parent)
{
    auto* frame = new QGroupBox(QString::fromLatin1(title), parent);
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < 6; ++i) {
        labels[i] = new QLabel(frame);
        labels[i]->setObjectName(QString::fromLatin1(name) + u'_' + QString::number(i));
        labels[i]->setMinimumWidth(220);
        layout->addWidget(labels[i]);
    }
    return frame;
}

} // namespace

frmCombineAgencies::frmCombineAgencies() : ui::Form(QStringLiteral("frmCombineAgencies"))
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Combine Agencies"));
    auto* grid = new QGridLayout(this);
    const char* prompts[] = {"Agency ID to move:", "Destination Agency ID:"};
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_") + QString::number(i));
        Text1[i]->installEventFilter(this);
        grid->addWidget(new QLabel(QString::fromLatin1(prompts[i]), this), 0, i * 2);
        grid->addWidget(Text1[i], 0, i * 2 + 1);
    }
    grid->addWidget(agencyFrame("Agency to Move ", Label2, "Label2", this), 1, 0, 1, 2);
    grid->addWidget(agencyFrame("Destination Agency ", Label3, "Label3", this), 1, 2, 1, 2);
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
    connect(Text1[0], &QLineEdit::textChanged, this, &frmCombineAgencies::DisplaySourceAgency);
    connect(Text1[1], &QLineEdit::textChanged, this, &frmCombineAgencies::DisplayDestinationAgency);
    connect(cmdProceed, &QPushButton::clicked, this, &frmCombineAgencies::CombineAgencies);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { unload(); });
    adjustSize();
    setMinimumSize(size());
    core::MoveToScreenBottomLeft(this);
}

bool frmCombineAgencies::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Text1[0] || watched == Text1[1]) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()) {
            QApplication::beep();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCombineAgencies::display(QLineEdit* box, QLabel* const (&labels)[6])
{
    for (QLabel* l : labels)
        l->clear();
    bool ok = false;
    const int id = box->text().toInt(&ok);
    if (box->text().isEmpty())
        return;
    db::Connection c;
    if (!ok || !core::OpenConnection(c, core::session().MainConnectionString)) {
        labels[0]->setText(QStringLiteral("ID not on File"));
        return;
    }
    try {
        const db::ResultTable t = c.Query(QStringLiteral("SELECT * FROM [Agencies] WHERE [ID] = ?"), {db::Value(id)});
        if (t.rows.empty()) {
            labels[0]->setText(QStringLiteral("ID not on File"));
        } else {
            auto text = [&t](const char* column) {
                const int at = t.columnIndex(QString::fromLatin1(column));
                return t.rows[0][size_t(at)].toString();
            };
            int next = 0;
            labels[next++]->setText(text("Name"));
            for (const char* line : {"Address Line 1", "Address Line 2"})
                if (!text(line).isEmpty())
                    labels[next++]->setText(text(line));
            if (!text("City").isEmpty())
                labels[next]->setText(text("City") + u' ' + text("State") + u' ' + text("Postal Code"));
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\n' + e.description(), ui::vbCritical);
    }
    core::CloseConnection(c);
}

void frmCombineAgencies::DisplaySourceAgency() { display(Text1[0], Label2); }

void frmCombineAgencies::DisplayDestinationAgency() { display(Text1[1], Label3); }

void frmCombineAgencies::CombineAgencies()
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
    cmdProceed->setEnabled(false);
    const CombineOutcome outcome = CombineAgencyRecords(Text1[0]->text(), Text1[1]->text());
    if (outcome == CombineOutcome::Complete) {
        ui::MsgBox(QStringLiteral("Combine complete."), ui::vbInformation);
        Text1[0]->clear();
        Text1[1]->clear();
    } else if (outcome == CombineOutcome::Failed) {
        ui::MsgBox(QStringLiteral("Combine was not successful. Try again later."), ui::vbInformation);
    }
    cmdProceed->setEnabled(true);
}

} // namespace agencies
