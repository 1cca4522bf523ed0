#pragma once
// The "Notice Type" list of the notice windows: a data-bound combo box over
// [Notice Types] by name, bound to the type's ID, with the placeholder source
// until it is loaded and the data control's error rule.
#include <QString>

class QWidget;

namespace ui {
class DataCombo;
class DataSource;
} // namespace ui

namespace notices {

class NoticeTypeList {
public:
    ui::DataCombo* combo = nullptr;
    ui::DataSource* source = nullptr;
    // `controlName` names the data control ("adoData1", "adoTypes").
    void create(QWidget* window, const QString& controlName);
    void load();
    // load() at the first call only.
    void loadOnce();
    // The chosen type's ID; 0 when none is chosen.
    int chosenId() const;
    // The chosen type's ID; 0 when none is chosen, after saying so with the
    // list focused.
    int chosenOrAsk() const;

private:
    bool loaded_ = false;
};

} // namespace notices
