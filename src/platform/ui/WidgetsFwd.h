#pragma once
// The widget classes that windows' headers name by pointer only.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeView;

namespace ui {
class DataCombo;
class DataGrid;
} // namespace ui
