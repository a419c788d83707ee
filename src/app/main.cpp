#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    TForm1 form1(QCoreApplication::applicationDirPath());
    form1.show();
    anwendung.exec();
    return 0;
}
