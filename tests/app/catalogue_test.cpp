// The English catalogue is complete: every text of the sources has a finished translation, no
// entry is left over from a text that is gone, and each translation keeps its source's
// placeholders and access key.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Entry {
    QString Context;
    QString Source;
    QString Translation;
    QString Type;  // unfinished, obsolete or vanished; empty when finished
};

QList<Entry> ReadCatalogue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    QList<Entry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            entries.append({context, {}, {}, {}});
        } else if (xml.name() == u"source") {
            entries.last().Source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            entries.last().Type = xml.attributes().value(QLatin1String("type")).toString();
            entries.last().Translation =
                xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError()) {
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    }
    return entries;
}

QString Describe(const Entry& entry) {
    return entry.Context + QStringLiteral(": ") + entry.Source;
}

// The entries that are not finished translations, one line each.
QStringList Unfinished(const QList<Entry>& entries) {
    QStringList found;
    for (const Entry& entry : entries) {
        if (!entry.Type.isEmpty() || entry.Translation.isEmpty()) {
            found.append(Describe(entry) + QStringLiteral(" (") +
                         (entry.Type.isEmpty() ? QStringLiteral("empty") : entry.Type) +
                         QStringLiteral(")"));
        }
    }
    return found;
}

QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+|%n"));
    QStringList found;
    for (const auto& match : placeholder.globalMatch(text)) {
        found.append(match.captured());
    }
    // A plural translation repeats its placeholders once in each form.
    found.sort();
    found.removeDuplicates();
    return found;
}

bool HasAccessKey(const QString& caption) {
    QString plain = caption;
    plain.remove(QStringLiteral("&&"));
    return plain.contains(u'&');
}

}  // namespace

class CatalogueTest : public QObject {
    Q_OBJECT

  private slots:
    void everyEntryIsFinished();
    void theSourcesHaveNoTextTheCatalogueLacks();
    void translationsKeepPlaceholdersAndAccessKeys();
};

void CatalogueTest::everyEntryIsFinished() {
    const QList<Entry> entries = ReadCatalogue(QStringLiteral(ZORUKA_CATALOGUE));
    QVERIFY(!entries.isEmpty());
    const QStringList unfinished = Unfinished(entries);
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(u'\n')));
}

void CatalogueTest::theSourcesHaveNoTextTheCatalogueLacks() {
    // lupdate run over the sources into a copy adds what is new as unfinished and marks what
    // is gone as vanished or obsolete.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("zoruka_en.ts"));
    QVERIFY(QFile::copy(QStringLiteral(ZORUKA_CATALOGUE), copy));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(ZORUKA_LUPDATE),
                  {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-I"),
                   QStringLiteral(ZORUKA_SOURCE_ROOT), QStringLiteral("@" ZORUKA_SOURCES_LIST),
                   QStringLiteral("-ts"), copy});
    QVERIFY(lupdate.waitForFinished(60000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
    const QList<Entry> updated = ReadCatalogue(copy);
    const QStringList unfinished = Unfinished(updated);
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(u'\n')));
    QCOMPARE(updated.size(), ReadCatalogue(QStringLiteral(ZORUKA_CATALOGUE)).size());
}

void CatalogueTest::translationsKeepPlaceholdersAndAccessKeys() {
    for (const Entry& entry : ReadCatalogue(QStringLiteral(ZORUKA_CATALOGUE))) {
        QVERIFY2(Placeholders(entry.Source) == Placeholders(entry.Translation),
                 qPrintable(Describe(entry)));
        QVERIFY2(HasAccessKey(entry.Source) == HasAccessKey(entry.Translation),
                 qPrintable(Describe(entry)));
    }
}

QTEST_GUILESS_MAIN(CatalogueTest)
#include "catalogue_test.moc"
