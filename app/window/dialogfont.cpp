#include "app/window/dialogfont.h"

#include <QFontDatabase>

namespace brellix {

namespace {

QString condensedFamily() {
    // Registered from the file so that the look does not depend on the machine's font configuration.
    static const QString family = [] {
        for (const char* file : {"/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf",
                                 "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (id < 0)
                return QStringLiteral("Sans Serif");
        }
        return QStringLiteral("Liberation Sans Narrow");
    }();
    return family;
}

} // namespace

QFont dialogFont() {
    QFont font(condensedFamily());
    // 8.25 points at the 96 dots per inch the twips layout assumes, whatever the screen reports.
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace brellix
