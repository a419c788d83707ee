// SPDX-License-Identifier: GPL-3.0-or-later
#include "netz/Webadresse.h"

#include <gtest/gtest.h>

namespace {

// Addresses as people write them go out as browsers send them; what is no web address is refused.
TEST(Webadresse, written_addresses_are_read_as_browsers_read_them) {
    struct TFall {
        const char16_t* Geschrieben;
        const char* Gesendet; // empty: refused
        bool Kodiert;         // holds characters a browser percent-encodes
    };
    // In a new row, a hex digit right after \x01 would be read as part of the escape; the z in
    // "a\x01z" ends it.
    const TFall faelle[] = {
        {u"http://h/daten/a.dat", "http://h/daten/a.dat", false},
        {u"HTTPS://h:8443/a", "https://h:8443/a", false},
        {u"http://h/Zolk Sätze/Feld ä.dat", "http://h/Zolk%20S%C3%A4tze/Feld%20%C3%A4.dat", true},
        {u"http://h/a%20b", "http://h/a%20b", false},
        {u"http://h/100%", "http://h/100%25", false},
        {u"  http://h/a b \r\n", "http://h/a%20b", true},
        {u"http://h/a\tb\nc", "http://h/abc", true},
        {u"http://h/\"a\"<b>{c}|^`", "http://h/%22a%22%3Cb%3E%7Bc%7D%7C%5E%60", true},
        {u"http://h/€", "http://h/%E2%82%AC", true},
        {u"http://h/a\x01z", "http://h/a%01z", true},
        {u"http://bücher.example/x", "http://xn--bcher-kva.example/x", true},
        {u"http://h/a?x=ä b", "http://h/a?x=%C3%A4%20b", true},
        {u"", "", false},
        {u"ftp://h/x", "", false},
        {u"file:///etc/passwd", "", false},
        {u"http:///ohne-host", "", false},
        {u"http://h /x", "", true},
        {u"Spielfelder.dat", "", false},
    };
    for (const TFall& fall : faelle) {
        // Without a length, fromUtf16 reads up to the terminating zero, so a row cannot test an
        // embedded null character.
        const QString text = QString::fromUtf16(fall.Geschrieben);
        const QUrl url = WebadresseLesen(text);
        // An empty QUrl encodes to an empty string, which is how a refusal matches "".
        EXPECT_EQ(url.toEncoded().toStdString(), fall.Gesendet) << text.toStdString();
        EXPECT_EQ(WebadresseKodiert(text), fall.Kodiert) << text.toStdString();
    }
}

} // namespace
