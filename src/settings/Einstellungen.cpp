// SPDX-License-Identifier: GPL-3.0-or-later
#include "Einstellungen.h"

#include "common/DateiLeser.h"
#include "common/DateiSchreiber.h"

#include <QDir>

namespace {

// Counts the fields read completely; a field that runs past the end of the file reads as 0,
// false or the empty text (never as the part of a text that is there).
class TFeldleser {
public:
    explicit TFeldleser(TDateiLeser& leser) : Leser(leser) {}

    int32_t Int32() { return Zaehlen(Leser.Int32()); }
    uint8_t Byte() { return Zaehlen(Leser.Byte()); }
    bool Flag() { return Zaehlen(Leser.Flag()); }
    // A text cut off by the end of the file may come back in part, so the end is tested before the
    // text is passed on.
    std::string Text() {
        std::string text = Leser.StringLesen();
        return Leser.ZuKurz() ? std::string() : Zaehlen(std::move(text));
    }
    // Compared with a field's place in TEinstellungsfeld, so the fields must be read once each and
    // in that order.
    int Vollstaendig = 0;

private:
    // The argument has been read by the time this runs, so the test for the end covers that very
    // field.
    template <typename T> T Zaehlen(T wert) {
        if (Leser.ZuKurz())
            return T{};
        ++Vollstaendig;
        return wert;
    }
    TDateiLeser& Leser;
};

} // namespace

TEinstellungenLesung EinstellungenDekodieren(const QByteArray& datei) {
    TEinstellungenLesung lesung;
    TDateiLeser leser(datei);
    if (!leser.KennungPruefen(EinstellungenKennung))
        return lesung;
    // As an unsigned number a negative version becomes huge, -1 for instance 4294967295, and fails
    // the one comparison.
    const auto version = static_cast<uint32_t>(leser.Int32());
    if (leser.ZuKurz() || version > 1)
        return lesung;
    lesung.Gelesen = true;
    lesung.Version = version;

    // Counting starts behind the tag and the version: a file that ends right there is still read,
    // with 0 complete fields.
    TFeldleser feld(leser);
    TEinstellungen& w = lesung.Werte;
    w.Fensterzustand = feld.Byte();
    w.Breite = feld.Int32();
    w.Hoehe = feld.Int32();
    w.Oben = feld.Int32();
    w.Links = feld.Int32();
    w.Spielername = feld.Text();
    w.ListenKennung = feld.Int32();
    w.ListenTitel = feld.Text();
    w.Spielliste = feld.Text();
    w.Verfuegbar = feld.Text();
    w.Freispiel = feld.Flag();
    // Version 0 stops at 11 fields and keeps the defaults for the rest, with the internet enabled;
    // a full version 1 file gives 14. A version 1 file cut off before the last field gives false
    // for it instead.
    if (version == 1) {
        w.Proxyserver = feld.Text();
        w.Proxyport = feld.Text();
        w.InternetAktiviert = feld.Flag();
    }
    lesung.Vollstaendig = feld.Vollstaendig;
    return lesung;
}

QString EinstellungenPfad(const QString& ordner) {
    return QDir(ordner).filePath(QString::fromLatin1(EinstellungenDateiname));
}

TEinstellungenLesung EinstellungenLesen(const QString& ordner) {
    std::optional<TDateiLeser> datei = TDateiLeser::Oeffnen(EinstellungenPfad(ordner));
    if (!datei)
        return {};
    return EinstellungenDekodieren(datei->Bytes(datei->Rest()));
}

bool EinstellungenKodieren(const TEinstellungen& w, QByteArray& datei) {
    TDateiSchreiber s;
    // The call stands left of && in the lines below, so that each text is still written after an
    // earlier one failed; one failure keeps the result false.
    bool gut = s.KennungSchreiben(EinstellungenKennung);
    // Saving always writes version 1, so settings read from a version 0 file gain the internet
    // block. The order from here on must match EinstellungenDekodieren.
    s.Int32(1);
    s.Byte(w.Fensterzustand);
    s.Int32(w.Breite);
    s.Int32(w.Hoehe);
    s.Int32(w.Oben);
    s.Int32(w.Links);
    gut = s.StringSchreiben(w.Spielername) && gut;
    s.Int32(w.ListenKennung);
    gut = s.StringSchreiben(w.ListenTitel) && gut;
    gut = s.StringSchreiben(w.Spielliste) && gut;
    gut = s.StringSchreiben(w.Verfuegbar) && gut;
    s.Flag(w.Freispiel);
    gut = s.StringSchreiben(w.Proxyserver) && gut;
    gut = s.StringSchreiben(w.Proxyport) && gut;
    s.Flag(w.InternetAktiviert);
    datei = s.Inhalt();
    return gut;
}

bool EinstellungenSpeichern(const QString& ordner, const TEinstellungen& werte) {
    QByteArray datei;
    // Encoding comes before any file is touched, so a text that cannot be stored leaves the
    // existing file as it was.
    if (!EinstellungenKodieren(werte, datei))
        return false;
    TDateiSchreiber schreiber;
    schreiber.Bytes(datei);
    return schreiber.Speichern(EinstellungenPfad(ordner));
}

bool EinstellungenSpeichernOderMelden(const QString& ordner, const TEinstellungen& werte,
                                      const TMeldungsfenster& meldung) {
    if (EinstellungenSpeichern(ordner, werte))
        return true;
    // Also reached when a text could not be encoded, not just when writing failed.
    SpeichernFehlerMelden(meldung, EinstellungenPfad(ordner));
    return false;
}
