// SPDX-License-Identifier: GPL-3.0-or-later
#include "Info.h"

#include "common/Bildschirmmassstab.h"
#include "common/Leinwand.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtGlobal>
#include <SDL2/SDL.h>
#include <array>
#include <curl/curl.h>

namespace {

// Lays out the About dialog at fixed coordinates and paints its picture in code, so no image file
// is loaded. The constructor places the widgets and has BildAnpassen fetch the first picture from
// Produktbild. Afterwards event calls BildAnpassen again on showing and on a change of the
// screen's ratio, and the pixmap held by the label tells whether a new drawing is due. The texts
// of the credits are put together from the versions the libraries report at run time.
QLabel* Beschriftung(const QString& text, QWidget* eltern, int x, int y) {
    auto* label = new QLabel(text, eltern);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* eltern)
    : TDialogform(QStringLiteral("Info"), 298, 250, TDialogmitte::Eltern, eltern) {
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(8, 8, 281, 209);

    Image1 = new QLabel(Panel1);
    Image1->setGeometry(8, 8, 75, 51);
    Image1->setScaledContents(true);
    // Needs Image1 to exist already, as it reads the label's current pixmap.
    BildAnpassen();

    ProductName = Beschriftung(QStringLiteral("Zolk"), Panel1, 88, 16);
    Version = Beschriftung(QStringLiteral("Version: 1.0I"), Panel1, 88, 37);
    Beschreibung = new QLabel(QStringLiteral("Ein Schlangenspiel"), Panel1);
    Beschreibung->setWordWrap(true);
    // The height is two lines of the dialog's font, so the text may wrap once under a larger font.
    Beschreibung->setGeometry(88, 58, 141, 2 * fontMetrics().height());
    Copyright = new QLabel(Rechtehinweis(), Panel1);
    Copyright->setWordWrap(true);
    // Between its row and the heading of the credits, as wide as the panel leaves.
    Copyright->setGeometry(8, 80, 281 - 2 * 8, 120 - 80 - 2);
    Label1 = Beschriftung(QStringLiteral("Mit den Bibliotheken:"), Panel1, 8, 120);
    // The four labels below index this list directly, so Dank must give at least four lines.
    const QStringList dank = Dank();
    Dank1 = Beschriftung(dank[0], Panel1, 8, 136);
    Dank2 = Beschriftung(dank[1], Panel1, 8, 152);
    Dank3 = Beschriftung(dank[2], Panel1, 8, 168);
    Dank4 = Beschriftung(dank[3], Panel1, 8, 184);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(111, 220, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Asks the loaded libraries for their versions instead of taking those of the headers, as a shared
// library can be newer than the one built against.
QStringList TAboutBox::Dank() {
    SDL_version sdl{};
    // SDL_GetVersion needs no SDL_Init before it, so the box works whether or not a gamepad was
    // ever set up.
    SDL_GetVersion(&sdl);
    // The result is tested for null below, in which case the version of the curl header stands in.
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    return {QStringLiteral("Qt %1, GNU LGPL 3: Core, Gui, Widgets,").arg(QString::fromLatin1(qVersion())),
            QStringLiteral("Multimedia und Network (The Qt Company)"),
            QStringLiteral("libcurl %1 (Downloads), curl-Lizenz")
                .arg(QString::fromLatin1(curl && curl->version ? curl->version : LIBCURL_VERSION)),
            QStringLiteral("SDL %1.%2.%3 (Spielpads), zlib-Lizenz").arg(sdl.major).arg(sdl.minor).arg(sdl.patch)};
}

QString TAboutBox::Rechtehinweis() {
    return QStringLiteral("Freie Software: GNU GPL 3 oder später\n"
                          "Bilder, Klänge, Spielfelder: CC BY-SA 4.0");
}

bool TAboutBox::event(QEvent* ereignis) {
    // Show counts as well, because the dialog may open on a screen other than the one the first
    // picture was made for. The base class still gets the event afterwards.
    if (VerhaeltnisEreignis(*ereignis) || ereignis->type() == QEvent::Show)
        BildAnpassen();
    return TDialogform::event(ereignis);
}

void TAboutBox::BildAnpassen() {
    const double verhaeltnis = Geraeteverhaeltnis(*this);
    // A picture already drawn at this ratio is kept, so repeated show events cost no new drawing.
    // A null pixmap means that nothing has been drawn yet.
    if (!Image1->pixmap().isNull() && Image1->pixmap().devicePixelRatio() == verhaeltnis)
        return;
    // The label's own stretch finds the picture at its device size and leaves it as drawn.
    Image1->setPixmap(QPixmap::fromImage(Produktbild(verhaeltnis)));
}

QImage TAboutBox::Produktbild(double verhaeltnis) {
    // The painter draws the logical figures at the image's ratio.
    QImage bild(Geraetegroesse(QSize(75, 51), verhaeltnis), QImage::Format_RGB32);
    // Must come before the painter opens, so that the figures below can stay in 75 x 51 logical
    // units. At a ratio of 2 the head's centre (61, 20) lands on device pixel (122, 40).
    bild.setDevicePixelRatio(verhaeltnis);
    // A new QImage holds undefined pixels, so the background has to cover it whole.
    bild.fill(QColor(250, 244, 214));
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);

    // Body: a chain of round segments in a gentle S, tail first.
    constexpr std::array<QPointF, 9> Glieder{QPointF(8, 40),  QPointF(14, 36), QPointF(20, 31),
                                             QPointF(26, 28), QPointF(32, 29), QPointF(38, 32),
                                             QPointF(44, 33), QPointF(50, 30), QPointF(55, 25)};
    maler.setPen(QPen(QColor(20, 90, 20), 1));
    // Drawn from tail to head, so each segment overlaps the one behind it.
    for (size_t i = 0; i < Glieder.size(); ++i) {
        // The radius grows from 3.0 at the tail (i = 0) to 3.0 + 0.35 * 8 = 5.8 at the neck.
        const double r = 3.0 + 0.35 * static_cast<double>(i);
        maler.setBrush(i % 2 == 0 ? QColor(60, 170, 60) : QColor(90, 200, 70));
        maler.drawEllipse(Glieder[i], r, r);
    }
    // Head with an eye and a tongue, facing an apple.
    maler.setBrush(QColor(40, 150, 40));
    // Drawn after the body: the head spans x 54 to 68 and so covers part of the last segment at
    // (55, 25).
    maler.drawEllipse(QPointF(61, 20), 7, 6);
    // The eye has no outline. A pen must be set again before the tongue, as a line drawn without
    // one leaves nothing.
    maler.setPen(Qt::NoPen);
    maler.setBrush(Qt::white);
    maler.drawEllipse(QPointF(63, 17), 2.2, 2.2);
    maler.setBrush(Qt::black);
    maler.drawEllipse(QPointF(63.6, 17), 1.1, 1.1);
    maler.setPen(QPen(QColor(200, 30, 30), 1));
    maler.drawLine(QPointF(67.5, 21), QPointF(71, 22));
    maler.setPen(QPen(QColor(120, 20, 20), 1));
    maler.setBrush(QColor(220, 40, 40));
    maler.drawEllipse(QPointF(68, 40), 5, 5);
    maler.setPen(QPen(QColor(90, 60, 20), 1.5));
    // The stalk starts at y 35, the top edge of the apple (centre 40, radius 5).
    maler.drawLine(QPointF(68, 35), QPointF(69.5, 31.5));
    return bild;
}
