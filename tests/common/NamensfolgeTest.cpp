// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Namensfolge.h"

#include <gtest/gtest.h>

namespace {

TEST(Namensfolge, compares_letters_first_then_accents_then_case) {
    struct Fall {
        const char16_t* vorne;
        const char16_t* hinten;
    };
    const Fall faelle[] = {
        {u"apfel", u"Birne"},   // case does not put capitals first
        {u"Apfel", u"birne"},   //
        {u"Äpfel", u"Birne"},   // the umlaut stands beside its letter, not after z
        {u"Apfel", u"Äpfel"},   // at equal letters the plain one first
        {u"apfel", u"Apfel"},   // at equal letters and accents the lower-case one first
        {u"äpfel", u"Äpfel"},   //
        {u"Äpfel", u"Apfels"},  // letters decide before accents
        {u"Mus", u"Müsli"},     //
        {u"Öl", u"Otter"},      // ö as o
        {u"Straße", u"Strasser"}, // ß as ss
        {u"Strasse", u"Straße"},  //
        {u"ab", u"abc"},        // a name before its longer continuation
        {u"Zebra", u"zebra1"},  //
        {u"Café", u"Cafeteria"}, // é as e
        {u"Übung", u"Uhr"},     //
        {u"a.spf", u"B.spf"},   //
    };
    for (const Fall& f : faelle) {
        const QString vorne = QString::fromUtf16(f.vorne);
        const QString hinten = QString::fromUtf16(f.hinten);
        EXPECT_TRUE(Namensfolge::Vor(vorne, hinten)) << vorne.toStdString() << " < " << hinten.toStdString();
        EXPECT_FALSE(Namensfolge::Vor(hinten, vorne)) << hinten.toStdString() << " < " << vorne.toStdString();
    }
    EXPECT_FALSE(Namensfolge::Vor(QStringLiteral("Apfel"), QStringLiteral("Apfel")));
}

TEST(Namensfolge, sorts_a_list_and_finds_the_place_of_a_new_name) {
    const QStringList namen{u"Zucker"_qs, u"Äpfel"_qs, u"birne"_qs, u"Apfel"_qs, u"apfel"_qs, u"Öl"_qs,
                            u"Ofen"_qs,   u"Birne"_qs, u"Apfel"_qs};
    const QStringList erwartet{u"apfel"_qs, u"Apfel"_qs, u"Apfel"_qs, u"Äpfel"_qs, u"birne"_qs,
                               u"Birne"_qs, u"Ofen"_qs,  u"Öl"_qs,    u"Zucker"_qs};
    EXPECT_EQ(Namensfolge::Sortiert(namen), erwartet);
    // Equal names keep their order: the two "Apfel" are indices 3 and 8.
    const std::vector<qsizetype> folge = Namensfolge::Reihenfolge(namen);
    EXPECT_EQ(folge[1], 3);
    EXPECT_EQ(folge[2], 8);

    const auto text = [](const QStringList& l, int i) { return l[i]; };
    struct Fall {
        QString name;
        int stelle;
    };
    for (const Fall& f : {Fall{u"aal"_qs, 0}, Fall{u"Apfel"_qs, 3}, Fall{u"Ärger"_qs, 4}, Fall{u"Öl"_qs, 8},
                          Fall{u"zz"_qs, 9}}) {
        EXPECT_EQ(Namensfolge::Einfuegestelle(erwartet, static_cast<int>(erwartet.size()),
                                              Namensfolge::Schluessel(f.name), text),
                  f.stelle)
            << f.name.toStdString();
    }
}

} // namespace
