#include "Platform/Qt/Fonts.h"

#include "Platform/Assets.h"
#include "Platform/Display/TextField.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace briscola {

namespace {

/// The informal font has small letters, and the screens set it at 13 to 21 px on a stage of any size.
constexpr double kInformalEnlargement = 1.35;

/// Returns the family's own name.
QString installFamily(std::string_view regular, std::string_view bold) {
    QString family;
    for (const std::string_view file : {bold, regular}) {
        const int id =
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(file.data(), std::ssize(file)));
        family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return family;
}

const QString& appFamily() {
    static const QString family =
        installFamily(appFontFile("RobotoCondensed-Regular.ttf"), appFontFile("RobotoCondensed-Bold.ttf"));
    return family;
}

const QString& informalFamily() {
    static const QString family =
        installFamily(informalFontFile("ComicNeue-Regular.otf"), informalFontFile("ComicNeue-Bold.otf"));
    return family;
}

} // namespace

QFont embeddedFont(std::string_view family, int pixelSize, bool bold) {
    const bool informal = family == kInformalFont;
    QFont font(informal ? informalFamily() : appFamily());
    font.setPixelSize(std::max(informal ? qRound(pixelSize * kInformalEnlargement) : pixelSize, 1));
    // The informal font is only ever set small, where its regular weight is too thin to read.
    font.setBold(bold || informal);
    // Unhinted text keeps its layout at every scale of the window.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

} // namespace briscola
