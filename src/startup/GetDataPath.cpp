/*
 * The dialog that asks for the folder of a database file, lets the person browse or search for it,
 * and stores the answer. The caller sets dbFile, calls prepare and shows the window; prepare and
 * the browsing controls lead to setFolder, which rebuilds the lists and fills the path box only
 * when the file is there. OK checks the path box, updates the session and saves the setting, while
 * Cancel ends the program. The search handles events while it runs, so the window can be closed in
 * the middle of it and the code must check for that before going on.
 */
#include "startup/GetDataPath.h"

#include "core/FileTools.h"
#include "core/Session.h"
#include "core/WindowParts.h"
#include "platform/base/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/CenterOnScreen.h"
#include "startup/ConnectionStrings.h"
#include "startup/DataSearch.h"
#include "startup/NewInstallation.h"
#include "startup/ProgramEnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace startup {

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    return core::Named(new QLabel(text, parent), name);
}

// The volume that holds the folder: the longest root of the mounted volumes.
QString driveOf(const QString& folder, const QStringList& drives)
{
    // The root is the fallback, and the longest match wins: with "/" and "/media/usb" mounted,
    // "/media/usb/cv/" belongs to "/media/usb/".
    QString best = QStringLiteral("/");
    for (const QString& d : drives) {
        // The slash at the end keeps "/media/usb2/" from matching the root "/media/usb".
        const QString root = d.endsWith(u'/') ? d : d + u'/';
        if (QString(folder + u'/').startsWith(root) && root.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace

GetDataPath::GetDataPath() : core::RunWindow(QStringLiteral("GetDataPath"))
{
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    txtDataPath = new QLineEdit(this);
    txtDataPath->setObjectName(QStringLiteral("txtDataPath"));
    Label1 = label(QStringLiteral("Label1"), QString(), this);
    Label1->setWordWrap(true);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Data Path:"), this);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("WARNING:"), this);
    Label3->setStyleSheet(QStringLiteral("font-weight: bold; color: #a00000;"));
    Label4 = label(QStringLiteral("Label4"),
                   QStringLiteral("This is part of the Setup procedure for your computer. Please contact your System "
                                  "Administrator on instructions to procede or click Cancel to quit for now."),
                   this);
    Label4->setWordWrap(true);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("Select Drive:"), this);
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("Select Folder:"), this);
    cmdOK = core::MakeNonDefaultButton(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdCancel = core::MakeNonDefaultButton(this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));
    cmdLocate = core::MakeNonDefaultButton(this, QStringLiteral("&Locate"), QStringLiteral("cmdLocate"));
    cmdCDInstall = core::MakeNonDefaultButton(this, QStringLiteral("&New Installation Here"), QStringLiteral("cmdCDInstall"));
    cmdCDInstall->setToolTip(QStringLiteral("Create a new installation in the selected folder."));
    chkHidden = new QCheckBox(QStringLiteral("Show &hidden folders"), this);
    chkHidden->setObjectName(QStringLiteral("chkHidden"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(Label1, 1, 0, 1, 2);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(Drive1, 2, 1);
    grid->addWidget(Label6, 3, 0, Qt::AlignTop);
    grid->addWidget(Dir1, 3, 1);
    grid->addWidget(chkHidden, 4, 0, Qt::AlignTop);
    grid->addWidget(File1, 4, 1);
    grid->addWidget(Label2, 5, 0);
    grid->addWidget(txtDataPath, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdLocate);
    buttons->addWidget(cmdCDInstall);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 6, 0, 1, 2);
    grid->setRowStretch(3, 3);
    grid->setRowStretch(4, 1);
    resize(560, 480);
    setMinimumSize(sizeHint());
    CenterOnScreen(*this);
    setDefaultButton(cmdOK);

    Drive1->addItems(core::GetDriveList());
    // The activated signal comes only from the person's choice, so setFolder can set the current
    // index without being called again.
    connect(Drive1, &QComboBox::activated, this, [this](int index) { setFolder(Drive1->itemText(index)); });
    // The path is taken out of the item as a copy before setFolder clears the list, which deletes
    // the item. This connection serves the keyboard, the next one a plain click.
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolder(item->data(Qt::UserRole).toString()); });
    connect(Dir1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { setFolder(item->data(Qt::UserRole).toString()); });
    // Goes to the same folder again, which reads its subfolders with the new choice about hidden
    // ones.
    connect(chkHidden, &QCheckBox::toggled, this, [this] { setFolder(folder_); });
    connect(cmdOK, &QPushButton::clicked, this, &GetDataPath::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &GetDataPath::cmdCancel_Click);
    connect(cmdLocate, &QPushButton::clicked, this, &GetDataPath::cmdLocate_Click);
    connect(cmdCDInstall, &QPushButton::clicked, this, &GetDataPath::cmdCDInstall_Click);
}

void GetDataPath::onActivate()
{
    // A caller that has already run prepare gets no second run when the window is shown.
    if (!activated_)
        prepare();
}

void GetDataPath::prepare()
{
    // Set first, as the mark that the other entry points test before they call prepare themselves.
    activated_ = true;
    if (dbApp.isEmpty())
        dbApp = QStringLiteral("CV");
    dbFile.replace(u'\\', u'/');
    // Keeps the bare name: "data\CV.MDB" becomes "CV.MDB". Without a slash lastIndexOf gives -1,
    // so the cut starts at 0 and the name stays whole.
    dbFile = dbFile.mid(dbFile.lastIndexOf(u'/') + 1);
    Label1->setText(QStringLiteral("The ") + dbFile
                    + QStringLiteral(" file name will appear below when you have selected a directory in which it exists."));
    setWindowTitle(QStringLiteral("Get ") + dbFile + QStringLiteral(" Database Location"));
    // a new installation is made before anybody logs on, and not for the system database alone
    cmdCDInstall->setVisible(!systemSought() && !core::session().LoggedOn);

    // For the application "CV" the key is "CV Data Path", the same value that ResolveDataLocation
    // reads and that OK saves.
    const QString key = systemSought() ? QStringLiteral("KX Data Path") : dbApp + QStringLiteral(" Data Path");
    // A folder already shown is kept when the window is prepared again, so the person does not
    // lose the place.
    if (!folder_.isEmpty())
        return;
    QString start = settings::GetSetting(systemSought() ? QStringLiteral("KX") : dbApp, QStringLiteral("Data"), key);
    // A stored folder that no longer exists is not used. The system database then starts from the
    // session's data folder when there is one, and the rest from the default data folder.
    if (start.isEmpty() || !QFileInfo(platform::nativePath(start)).isDir())
        start = systemSought() && !core::session().DataFolder.isEmpty() ? core::session().DataFolder : DefaultDataFolder();
    setFolder(start);
}

// This test on the sought name changes the whole dialog: which setting is read and saved, whether
// a new installation is offered and which checks OK makes.
bool GetDataPath::systemSought() const { return dbFile.compare(QLatin1String("VTSYS.MDB"), Qt::CaseInsensitive) == 0; }

void GetDataPath::setFolder(const QString& folder)
{
    // The one place that changes folder_; it has its slash from here on, so names can be appended
    // to it directly.
    folder_ = FolderWithSlash(folder);
    const QStringList drives = core::GetDriveList();
    const QString drive = driveOf(folder_, drives);
    const int driveIndex = Drive1->findText(drive);
    // When the drive list has no entry with exactly this text, the shown drive stays as it was.
    if (driveIndex >= 0)
        Drive1->setCurrentIndex(driveIndex);

    Dir1->clear();
    // the folder's ancestors from the volume's root, the folder, then its folders
    QStringList chain;
    // Climbs from the folder to the root of its volume, putting each parent in front. For
    // "/media/usb/cv/data/" on "/media/usb/" the chain is "/media/usb/", "/media/usb/cv/",
    // "/media/usb/cv/data/".
    for (QString f = folder_;;) {
        chain.prepend(f);
        // The length test ends the climb at "/" even if the volume's root was not met on the way;
        // the parent of "/" is "/" again, and the loop would not end.
        if (f == drive || f.size() <= 1)
            break;
        // The slash at the end is cut off first, as path() would otherwise give the same folder
        // and not its parent.
        f = FolderWithSlash(QFileInfo(f.chopped(1)).path());
    }
    int depth = 0;
    for (const QString& f : std::as_const(chain)) {
        const QString name = f == drive ? f : QFileInfo(f.chopped(1)).fileName();
        // Two spaces for each level show the nesting: the three folders of that chain get 0, 2 and
        // 4 spaces, and the subfolders below get 6.
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + name, Dir1);
        // The full path travels with the item because its text is only an indented name.
        item->setData(Qt::UserRole, f);
        if (f == folder_)
            Dir1->setCurrentItem(item);
        ++depth;
    }
    const QDir::Filters kinds = QDir::Dirs | QDir::NoDotAndDotDot | (chkHidden->isChecked() ? QDir::Hidden : QDir::Filters());
    const QStringList children = QDir(folder_).entryList(kinds, QDir::Name | QDir::IgnoreCase);
    for (const QString& c : children) {
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + c, Dir1);
        item->setData(Qt::UserRole, QString(folder_ + c + u'/'));
    }

    File1->clear();
    // Hidden files are listed too, so the sought file is found under such a name; the loop keeps
    // only names equal to dbFile apart from letter case.
    const QStringList files = QDir(folder_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& f : files)
        if (!dbFile.isEmpty() && f.compare(dbFile, Qt::CaseInsensitive) == 0)
            File1->addItem(f);
    // The box doubles as the sign that the folder is right: it is emptied when the file is not
    // there, and OK refuses an empty box.
    txtDataPath->setText(File1->count() > 0 ? folder_ : QString());
    repaint();
}

void GetDataPath::selectFolder(const QString& folder)
{
    setFolder(folder);
    // setFolder empties the box when the folder lacks the sought file, so the path is written
    // after it and not before.
    txtDataPath->setText(FolderWithSlash(folder));
}

// Serves two callers: OK when the system database itself is sought, and OK for another database
// whose folder turns out to hold this file too. False leaves the window open with the path box in
// focus.
bool GetDataPath::okForSystemDatabase(const QString& folder)
{
    core::Session& s = core::session();
    const QString file = FileInFolder(folder, QStringLiteral("VTSYS.MDB"));
    if (core::FileExists(file).isEmpty()) {
        ui::MsgBox(QStringLiteral("Cannot find ") + file + QStringLiteral(". Try again."), ui::vbInformation);
        txtDataPath->setFocus();
        return false;
    }
    core::MakeFileWritable(file);
    // The stored setting and the session values change together, so the running program can use
    // the system database without reading the setting again.
    settings::SaveSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("KX Data Path"), folder);
    s.SystemDataFolder = folder;
    s.SystemDatabasePath = file;
    s.SystemConnectionString = AccessConnectionString(file);
    s.SystemDatabaseFound = true;
    return true;
}

void GetDataPath::cmdOK_Click()
{
    // OK relies on dbFile and dbApp having been put in order by prepare.
    if (!activated_)
        prepare();
    core::Session& s = core::session();
    // Emptiness is tested before the slash is added, because FolderWithSlash would turn an empty
    // text into "/" and hide that nothing was entered.
    const QString text = txtDataPath->text().trimmed().isEmpty() ? QString() : FolderWithSlash(txtDataPath->text().trimmed());
    if (text.isEmpty()) {
        ui::MsgBox(QStringLiteral("Cannot find ") + dbFile + QStringLiteral(". Try again."), ui::vbInformation);
        txtDataPath->setFocus();
        return;
    }
    if (systemSought()) {
        // The window closes only when the system database was found; otherwise the person can
        // correct the path.
        if (okForSystemDatabase(text))
            unload();
        return;
    }

    // the server data source proves its data folder by the users file
    const QString probe = s.IsSQLServer ? dbApp + QStringLiteral("_USERS.MDB") : dbApp + QStringLiteral(".MDB");
    const QString mainFile = FileInFolder(text, probe);
    if (core::FileExists(mainFile).isEmpty()) {
        ui::MsgBox(QStringLiteral("Cannot find ") + mainFile + QStringLiteral(". Try again."), ui::vbInformation);
        txtDataPath->setFocus();
        return;
    }
    // From here on the session is changed step by step, before the folder is stored. An early
    // return below leaves these values in the session.
    s.DataFolder = text;
    s.MainDatabaseFile = mainFile;
    // Only a search for the main file builds the main connection string here. When the users file
    // was sought, the string is left to the caller, as ResolveDataLocation does after the dialog.
    if (dbFile.compare(dbApp + QStringLiteral(".mdb"), Qt::CaseInsensitive) == 0) {
        const QString server = settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Server Name"));
        if (server.isEmpty())
            s.MainConnectionString = AccessMainConnectionString(mainFile);
        else if (settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Trusted Connection"), QStringLiteral("No")) == QLatin1String("Yes"))
            s.MainConnectionString = TrustedServerConnectionString(server);
        else
            s.MainConnectionString = UserServerConnectionString(
                server, settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Server User ID")));
    }
    // Reports a failure itself, so each caller below only has to close the window and return.
    auto writable = [](const QString& file) {
        if (core::MakeFileWritable(file))
            return true;
        ui::MsgBox(QStringLiteral("Unable to set ") + file + QStringLiteral(" as read-write.\r\n\r\nThis should never happen."),
                   ui::vbInformation);
        return false;
    };
    // A failure closes the window before the folder is saved, so the stored data path remains what
    // it was.
    if (!writable(mainFile)) {
        unload();
        return;
    }
    s.UsersDatabaseFile = FileInFolder(text, dbApp + QStringLiteral("_USERS.MDB"));
    if (!writable(s.UsersDatabaseFile)) {
        unload();
        return;
    }
    s.UsersConnectionString = AccessConnectionString(s.UsersDatabaseFile);
    s.QueryDatabaseFile = FileInFolder(text, dbApp + QStringLiteral("_SANDS.MDB"));
    if (!writable(s.QueryDatabaseFile)) {
        unload();
        return;
    }
    s.QueryConnectionString = AccessConnectionString(s.QueryDatabaseFile);

    const QString valueName = dbApp + QStringLiteral(" Data Path");
    // The bare root is not stored as a data folder. The box then names the value, and the session
    // keeps the folder for this run.
    if (!text.isEmpty() && text != QLatin1String("/"))
        settings::SaveSetting(dbApp, QStringLiteral("Data"), valueName, text);
    else
        ui::MsgBox(QStringLiteral("ERROR CV-4: Saving ") + valueName + QStringLiteral(" to registry failed with value of '") + text
                       + QStringLiteral("'."),
                   ui::vbCritical);
    // a system database in the same folder needs no second search
    if (settings::GetSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("KX Data Path")).isEmpty()
        && !core::FileExists(FileInFolder(text, QStringLiteral("VTSYS.MDB"))).isEmpty())
        okForSystemDatabase(text);
    unload();
}

void GetDataPath::cmdCancel_Click()
{
    ui::MsgBox(ui::programTitle() + QStringLiteral(" terminated. \r\n\r\nThis must be set up before you may use the application."),
               ui::vbCritical, QStringLiteral("Vantrel Software Solutions Setup"));
    // Ends the whole program and not just the dialog; callers such as ResolveDataLocation find out
    // through ProgramEnding once the window is gone.
    EndProgram();
}

void GetDataPath::setButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {cmdOK, cmdCancel, cmdLocate, cmdCDInstall})
        b->setEnabled(enabled);
}

int GetDataPath::SearchDriveForData(const QString& drive, const QStringList& skip)
{
    if (!activated_)
        prepare();
    // a close during the search ends it, and the window closes
    QStringList found;
    // False means that the window was closed during the search. The answer 0 is then the same as
    // for nothing found, so the caller tests isLoaded to tell them apart.
    if (!run(Close::StopsTheRun, [&] { found = searchFolders(drive); }))
        return 0;
    for (const QString& f : skip)
        found.removeAll(FolderWithSlash(f));
    return offerCopies(found, drive);
}

QStringList GetDataPath::searchFolders(const QString& root)
{
    ui::WaitCursor wait;
    // The callback runs before each folder: handling events keeps the window alive and lets a
    // close arrive, and answering false then stops the search.
    return FoldersWithData(root, dbApp, [this] {
        ui::DoEvents();
        return !stopAsked();
    });
}

QString GetDataPath::copyText(const QString& folder) const
{
    const QString owner = DataOwner(folder, dbApp);
    // The owner is added only when it is known, so that copies of several accounts can be told
    // apart in the questions.
    return owner.isEmpty() ? folder : folder + QStringLiteral(" (owned by ") + owner + u')';
}

int GetDataPath::offerCopies(const QStringList& found, const QString& drive)
{
    if (found.isEmpty())
        return 0;
    // A single copy is named and offered in one box; several are first listed together and then
    // offered one by one.
    if (found.size() == 1)
        return offerCopy(found.first(), drive) ? 1 : 0;
    QString list = QStringLiteral("Found ") + QString::number(found.size()) + QStringLiteral(" copies on drive ") + drive
                   + QStringLiteral(".\r\n");
    for (const QString& f : found)
        list += QStringLiteral("\r\n") + copyText(f);
    ui::MsgBox(list, ui::vbInformation);
    for (const QString& f : found) {
        // The first Yes ends the questions, so at most one folder is selected; refusing each of
        // them gives 0, and the search goes on to the next drive.
        if (ui::MsgBox(QStringLiteral("Use copy at ") + copyText(f) + u'?', ui::vbYesNo) == ui::vbYes) {
            selectFolder(f);
            return 1;
        }
    }
    return 0;
}

bool GetDataPath::offerCopy(const QString& folder, const QString& drive)
{
    if (ui::MsgBox(QStringLiteral("Found one copy at ") + copyText(folder) + QStringLiteral(" on drive ") + drive
                       + QStringLiteral(".\r\n\r\nUse this database location?"),
                   ui::vbYesNo)
        != ui::vbYes)
        return false;
    // Only fills in the dialog; nothing is stored until the person presses OK.
    selectFolder(folder);
    return true;
}

void GetDataPath::cmdLocate_Click()
{
    // The search handles events, so without this a second click could start another search or
    // close the window through OK while the first is running.
    setButtonsEnabled(false);
    const QStringList drives = core::GetDriveList();
    if (drives.isEmpty()) {
        ui::MsgBox(QStringLiteral("No Drives were found!"), ui::vbCritical);
        setButtonsEnabled(true);
        return;
    }
    // first this account's default data folder and the folders under it
    QStringList atHome;
    // The likeliest place is tried first. What is found here is passed to the drive searches as
    // folders to skip, so a copy refused once is not offered again.
    if (!run(Close::StopsTheRun, [&] { atHome = searchFolders(DefaultDataFolder()); }))
        return; // closed during the search
    // The drive is worked out only to be named in the question.
    int chosen = offerCopies(atHome, driveOf(DefaultDataFolder(), drives));
    for (const QString& d : drives) {
        if (chosen)
            break;
        const DriveKind kind = VolumeKind(d);
        // Optical volumes are not searched; they are only named at the end when nothing was
        // chosen.
        if (kind == DriveFixed || kind == DriveRemote)
            chosen = SearchDriveForData(d, atHome);
        // Must come before the buttons are used again: after a close the window is unloaded, and
        // its remaining drives are not to be searched.
        if (!isLoaded())
            return; // closed during the search
        if (chosen)
            break;
    }
    if (!chosen)
        for (const QString& d : drives)
            if (VolumeKind(d) == DriveCdRom)
                ui::MsgBox(QStringLiteral("CD drive found at ") + d.toUpper());
    setButtonsEnabled(true);
}

void GetDataPath::cmdCDInstall_Click()
{
    if (!activated_)
        prepare();
    setButtonsEnabled(false);
    const bool created = CreateInstallationHere(folder_);
    // Creating the installation can end the program; the buttons then stay disabled and the window
    // is not touched further.
    if (ProgramEnding())
        return;
    setButtonsEnabled(true);
    // When nothing was created the window stays open on the same folder, with its buttons working
    // again.
    if (created)
        unload();
}

} // namespace startup
