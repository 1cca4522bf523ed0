#pragma once
// The window of a printed detail listing (an agency's, a case's): the four
// report title lines, the sections to print as ticked boxes (all ticked),
// and Proceed (the default button) and Cancel at the right. The title lines
// are shown each time the window is activated.
#include "platform/ui/Form.h"

#include <QList>
#include <QSize>
#include <QString>

#include <utility>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace core {

class DetailListWindow : public ui::Form {
    Q_OBJECT
public:
    QString TitleLine1, TitleLine2, TitleLine3, TitleLine4;

    QLineEdit* Text1[4] = {};
    QPushButton* ProceedButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Takes the four title lines and comes to the front as it is.
    void showWithTitles(const QString& line1, const QString& line2, const QString& line3, const QString& line4);

protected:
    // `sections`: each box's caption and name, top to bottom.
    DetailListWindow(const QString& name, const QString& caption, const QList<std::pair<const char*, const char*>>& sections,
                     QSize size);

    QCheckBox* section(int index) const { return sections_.at(index); }
    // Proceed and Cancel on or off together while a listing prints.
    void enableButtons(bool enabled);
    // What Proceed does.
    virtual void proceed() = 0;

    void onActivate() override;

private:
    QList<QCheckBox*> sections_;
};

} // namespace core
