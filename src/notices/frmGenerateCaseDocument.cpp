/*
 * Shows the window that generates a document for one case. ShowCaseDocumentWindow sets the case ID
 * and brings the form forward; onActivate reads the case labels and the document types.
 * OkButton_Click checks the chosen type, the date and the template in turn, fills a
 * GenerationRequest and starts GenerateCaseDocument through run, whose progress reaches the two
 * status lines by callbacks.
 */
#include "notices/frmGenerateCaseDocument.h"

#include "notices/CaseDocument.h"

#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/GeneralDate.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace notices {

namespace {

// Gives the combo box a valid source from construction on, until LoadDocumentTypes puts
// kDocumentTypes in its place.
const QString kNoDocumentTypes = QStringLiteral("SELECT * FROM Case_Document_Types WHERE [ID] = -1");
const QString kDocumentTypes = QStringLiteral("SELECT ID, Description FROM Case_Document_Types ORDER BY Description");

QLabel* statusLine(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(300);
    // Ignoring the width hint keeps a long status text from widening the window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

} // namespace

frmGenerateCaseDocument::frmGenerateCaseDocument() : core::RunWindow(QStringLiteral("frmGenerateCaseDocument"))
{
    setWindowTitle(QStringLiteral("Generate Case Document"));
    lblClient = new QLabel(this);
    lblClient->setObjectName(QStringLiteral("lblClient"));
    lblClient->setMinimumWidth(220);
    lblClient->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblClient->setWordWrap(true);
    lblCase = new QLabel(this);
    lblCase->setObjectName(QStringLiteral("lblCase"));
    lblCase->setMinimumWidth(200);
    lblCase->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCase->setWordWrap(true);
    makeOkCancel(this, QStringLiteral("&Proceed"));
    // An auto-default button in a dialog can be pressed by Enter from another field; both buttons
    // opt out.
    OkButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    lblPrompt[0] = new QLabel(QStringLiteral("Select Document:"), this);
    lblPrompt[1] = new QLabel(QStringLiteral("Date of Document:"), this);
    documents = core::MakeCodeCombo(this, {QStringLiteral("DataCombo1"), QStringLiteral("adoDocuments"), kNoDocumentTypes,
                                           QStringLiteral("Description"), QStringLiteral("ID"), 0, 10});
    // Starts as today's date, in text that OkButton_Click later parses back.
    Text1 = core::MakeDateBox(this, QStringLiteral("Text1"), 110, core::ShortDateText(platform::clock().now().date()));
    // the document opens only once it is complete: nothing to hide meanwhile
    Check1 = new QCheckBox(QStringLiteral("Show only merged document"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    Check2 = new QCheckBox(QStringLiteral("Save merge data"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    lblFieldStatus = statusLine(this, "lblFieldStatus");
    lblStatus = statusLine(this, "lblStatus");
    lblPrompt[0]->setBuddy(documents.combo);
    lblPrompt[1]->setBuddy(Text1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(lblClient, 1);
    top->addWidget(lblCase, 1);
    top->addLayout(buttons);
    auto* fields = new QGridLayout;
    fields->addWidget(lblPrompt[0], 0, 0);
    fields->addWidget(documents.combo, 0, 1);
    fields->addWidget(lblPrompt[1], 1, 0);
    fields->addWidget(Text1, 1, 1, Qt::AlignLeft);
    fields->addWidget(Check1, 2, 1);
    fields->addWidget(Check2, 3, 1);
    fields->setColumnStretch(1, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(fields);
    all->addWidget(lblFieldStatus);
    all->addWidget(lblStatus);

    setCancelButton(CancelButton);
    connect(OkButton, &QPushButton::clicked, this, &frmGenerateCaseDocument::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, [this] { unload(ui::vbFormCode); });
    resize(560, 300);
    // The minimum is bounded by the size just set, so a large size hint cannot force the window
    // beyond 560 by 300.
    setMinimumSize(sizeHint().boundedTo(QSize(560, 300)));
    // the top right of the work area
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last column inside the area, hence the + 1: with a right edge of
        // 1919 and a width of 560, x is 1360 and the window ends at column 1919. The lower bound
        // of 1 keeps the left edge in view when the window is wider than the area.
        move(std::max(area.right() - frameGeometry().width() + 1, 1), std::max(area.top(), 1));
    }
}

// Reads both again whenever it is called, so the labels follow a case ID set in the meantime.
void frmGenerateCaseDocument::onActivate()
{
    ShowCaseLabels();
    LoadDocumentTypes();
}

void frmGenerateCaseDocument::ShowCaseLabels()
{
    const CaseLabels labels = ReadCaseLabels(caseId_);
    // On an error the labels keep their earlier text, and onActivate still loads the document
    // types.
    if (!labels.error.isEmpty()) {
        ui::MsgBox(labels.error, ui::vbCritical);
        return;
    }
    lblClient->setText(labels.client);
    // Draws at once, so the client is visible before the query for document types runs.
    lblClient->repaint();
    lblCase->setText(labels.caseText);
    lblCase->repaint();
}

void frmGenerateCaseDocument::LoadDocumentTypes()
{
    ui::WaitCursor hourglass;
    // Taken before the refresh replaces the rows, and put back afterwards, so that a reload does
    // not lose the user's choice.
    const db::Value chosen = documents.combo->boundText();
    core::RefreshDataControl(*documents.source, kDocumentTypes);
    if (!chosen.isNull())
        documents.combo->setBoundText(chosen);
}

void frmGenerateCaseDocument::OkButton_Click()
{
    const db::Value type = documents.combo->boundText();
    if (type.isNullOrEmpty()) {
        ui::MsgBox(QStringLiteral("You must first select a document to generate."), ui::vbInformation);
        documents.combo->setFocus();
        return;
    }
    if (!core::ValidateDateEntry(Text1->text(), true)) {
        Text1->setFocus();
        return;
    }
    const TemplateCheck check = CheckDocumentType(
        int(type.toLong()), settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Common Path")));
    // An empty message means the check passed; only then is check.path used for the request.
    if (!check.message.isEmpty()) {
        ui::MsgBox(check.message, check.icon);
        return;
    }
    GenerationRequest request;
    request.templatePath = check.path;
    request.caseId = caseId_;
    request.documentTypeId = int(type.toLong());
    // Dereferenced without a test because ValidateDateEntry has already accepted the same text
    // above.
    request.documentDate = *core::ParseDateEntry(Text1->text());
    request.saveMergeData = Check2->isChecked();
    GenerationStatus status;
    // Both callbacks repaint directly, since the event loop may not get a turn to draw the label
    // while the document is generated.
    status.step = [this](const QString& s) {
        lblStatus->setText(s);
        lblStatus->repaint();
    };
    status.field = [this](const QString& s) {
        lblFieldStatus->setText(s);
        lblFieldStatus->repaint();
    };
    // The lambda holds request and status by reference, so it must not outlive this call. When run
    // returns false, the handler leaves without unloading the window.
    if (!run(Close::AfterTheRun, [&] {
            ui::WaitCursor hourglass;
            GenerateCaseDocument(request, status);
        }))
        return;
    unload(ui::vbFormCode);
}

void ShowCaseDocumentWindow(int caseId)
{
    ui::WaitCursor hourglass;
    frmGenerateCaseDocument& w = ui::form<frmGenerateCaseDocument>();
    // Must come before bringToFront, because onActivate reads the labels by this ID.
    w.setCaseID(caseId);
    ui::bringToFront(w);
}

} // namespace notices
