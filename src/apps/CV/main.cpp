#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QLabel label(QStringLiteral("Corvane"));
    label.setWindowTitle(QStringLiteral("Corvane"));
    label.resize(320, 120);
    label.show();
    return app.exec();
}
