// The floor the game's start-up is measured against: a bare Qt window of the main window's size,
// or (with the argument "text") the same window with one text button.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kimallus"));
    window.resize(431, 453);
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        auto *button = new QPushButton(QStringLiteral("Uusi arpa, kerpele!"), &window);
        button->setGeometry(272, 120, 153, 41);
    }
    window.show();
    return QApplication::exec();
}
