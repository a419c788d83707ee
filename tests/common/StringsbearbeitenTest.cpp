// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Stringsbearbeiten.h"
#include "common/Ansi.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <utility>

namespace {

constexpr double Sekunde = 1.0 / 86400.0;

TEST(Teilstring, copies_inclusive_range_and_advances_position) {
    struct Fall {
        uint32_t von, bis;
        const char* ergebnis;
        uint32_t danach;
    };
    for (const Fall& f : {Fall{3, 5, "iel", 6}, Fall{3, 99, "ielfeld", 10}, Fall{0, 5, "", 0},
                          Fall{10, 12, "", 10}, Fall{5, 3, "", 5}, Fall{1, 9, "Spielfeld", 10}}) {
        uint32_t position = f.von;
        EXPECT_EQ(Teilstring("Spielfeld", position, f.bis), f.ergebnis) << f.von << ".." << f.bis;
        EXPECT_EQ(position, f.danach) << f.von << ".." << f.bis;
    }
}

TEST(DateinameOhneEndung, strips_folder_and_last_extension) {
    EXPECT_EQ(DateinameOhneEndung("C:\\Zolk\\Spielfelder\\Wald.spf"), "Wald");
    EXPECT_EQ(DateinameOhneEndung("/home/x/Spielfelder/Wald.spf"), "Wald");
    EXPECT_EQ(DateinameOhneEndung("C:Wald.spf"), "Wald");
    EXPECT_EQ(DateinameOhneEndung("Wald"), "Wald");
    EXPECT_EQ(DateinameOhneEndung("a.b.spf"), "a.b");
    EXPECT_EQ(DateinameOhneEndung(".spf"), "");
}

TEST(Zeitspannen, use_only_the_fraction_of_a_day) {
    EXPECT_EQ(MinutenSekundenText(3600 * Sekunde + 15 * 60 * Sekunde + 3 * Sekunde), "75:03");
    EXPECT_EQ(MinutenSekundenText(9 * Sekunde), "00:09");
    EXPECT_EQ(MinutenSekundenText(1.0 + 5 * Sekunde), "00:05");
    EXPECT_EQ(ZeitInSekunden(1.0 + 121 * Sekunde), 121u);
    EXPECT_EQ(ZeitInMillisekunden(1.5 * Sekunde), 1500u);
    EXPECT_EQ(MinutenSekundenText(SekundenAlsZeit(90)), "01:30");
    EXPECT_EQ(MinutenSekundenText(SekundenAlsZeit(3725)), "62:05");
    EXPECT_EQ(MinutenSekundenText(SekundenAlsZeit(86399)), "1439:59");
    const std::pair<uint32_t, const char*> faelle[] = {{0, "00:00"}, {599, "09:59"}, {600, "10:00"}, {6000, "100:00"}};
    for (const auto& [sekunden, text] : faelle)
        EXPECT_EQ(MinutenSekundenText(SekundenAlsZeit(sekunden)), text) << sekunden;
}

TEST(Zeitspannen, clock_counts_days_since_1899_with_milliseconds) {
    const TDatumZeit a = JetztLokal();
    EXPECT_GT(a, 45000.0); // after the year 2023
    const TDatumZeit b = JetztLokal();
    EXPECT_GE(b, a);
}

// The local time as QDateTime gives it, in days since 30 December 1899.
double Lokal(int64_t utcMs) {
    const QDateTime zeit = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime);
    return static_cast<double>(QDate(1899, 12, 30).daysTo(zeit.date())) +
           static_cast<double>(zeit.time().msecsSinceStartOfDay()) / 86400000.0;
}

TEST(Zeitspannen, local_time_with_the_remembered_offset_is_exact_across_summer_time_switches) {
    const QByteArray vorher = qgetenv("TZ");
    // POSIX zone rules, so that no time zone files are needed: none, Central Europe with its
    // switches on the last Sundays of March (01:00 UTC) and October (01:00 UTC), half hours.
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+0530>-5:30", "<-0330>3:30"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        const int64_t maerz = QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
        const int64_t oktober = QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
        // In turn, as a running clock reads them: the last millisecond before each switch, the
        // switch itself, a minute on; then dates before 1970 and around midnight.
        for (const int64_t ms : {maerz - 60001, maerz - 1, maerz, maerz + 59999, maerz + 60000, oktober - 1,
                                 oktober, oktober + 1, int64_t{0}, int64_t{-1}, int64_t{-86400001},
                                 int64_t{-2208988800000}, int64_t{1781913599999}, int64_t{1781913600000}}) {
            SCOPED_TRACE(ms);
            EXPECT_EQ(LokaleZeit(ms), Lokal(ms));
        }
        // A minute none of the table's moments shares, so the next zone's first lookup is new.
        EXPECT_EQ(LokaleZeit(int64_t{123} * 60000), Lokal(int64_t{123} * 60000));
    }
    if (vorher.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", vorher);
}

TEST(Ansi, umlauts_and_windows_1252_round_trip_as_single_bytes) {
    const std::string ansi = "L\xF6schen \x80 \xDF";
    EXPECT_EQ(AnsiZuText(ansi), QStringLiteral("Löschen € ß"));
    EXPECT_EQ(TextZuAnsi(QStringLiteral("Löschen € ß")), ansi);
    EXPECT_EQ(TextZuAnsi(QStringLiteral("\u4E00")), "?");
}

} // namespace
