#include "app/XmlWriter.h"

#include <QApplication>
#include <QMessageBox>

// The program body. The wizard itself arrives step by step; until then the program says
// plainly that it is not there yet.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    pcXmlInitShiftJis();
    QMessageBox::information(nullptr, QStringLiteral("連動ﾃﾞｰﾀの作成"),
                             QStringLiteral("The link wizard is not available yet in this build."));
    return 0;
}
