// The yardstick of the start-up measure (bench/startup.py): an empty Qt 6
// QMainWindow with a label, shown as the program's window is.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Prazan prozor"));
    window.setCentralWidget(new QLabel(QStringLiteral("Prazan prozor")));
    window.resize(1180, 800);
    window.show();
    return QApplication::exec();
}
