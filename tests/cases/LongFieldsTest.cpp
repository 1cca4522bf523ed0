/*
 * Checks that long text and binary fields survive being written and read back, whether handled
 * whole or in chunks. The fixture builds a Documents table with one row and keeps a recordset open
 * on it. The tests change that row's fields, call Update, and then read the stored value again
 * through Requery or a separate query, so that they compare what the database holds.
 */
#include "cases/LongFields.h"

#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "support/DbTest.h"
#include "support/PrimaryKey.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QFile>

namespace {

class LongFieldsTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        testenv::EngineTest::SetUp();
        c.Open(connectionString());
        db::TableDef t;
        t.name = QStringLiteral("Documents");
        const std::pair<const char*, db::ColumnType> columns[] = {
            {"ID", db::ColumnType::AutoNumber},     {"Title", db::ColumnType::Text}, {"Body", db::ColumnType::Memo},
            {"Photograph", db::ColumnType::Binary}, {"Pages", db::ColumnType::Long},
        };
        for (const auto& [name, type] : columns) {
            db::ColumnDef d;
            d.name = QString::fromUtf8(name);
            d.type = type;
            t.columns << d;
        }
        t.indexes = {testenv::primaryKeyOnId()};
        c.CreateTable(t);
        c.Execute(QStringLiteral("INSERT INTO Documents (Title) VALUES ('one')"));
        // The row just inserted is the table's first, so its AutoNumber is 1; stored() relies on
        // the same ID.
        rs.Open(QStringLiteral("SELECT * FROM Documents WHERE ID = 1"), c, db::CursorType::Keyset, db::LockType::Pessimistic);
    }
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = folder().file(QStringLiteral("photo.bin"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file is closed when f goes out of scope, so the bytes are on disk before the caller
        // opens the path.
        return path;
    }
    db::Value stored(const char* column)
    {
        return c.QueryValue(QStringLiteral("SELECT [%1] FROM Documents WHERE ID = 1").arg(QString::fromUtf8(column)));
    }

    db::Connection c;
    db::Recordset rs;
};
INSTANTIATE_ENGINE_TESTS(LongFieldsTest);

TEST_P(LongFieldsTest, BlobToStringReadsTheWholeLongText)
{
    // 16384 and 16385 lie on either side of a 16 KB edge. Length 0 is stored as Null and must read
    // back as an empty string. The different last character shows up a lost or damaged tail.
    for (int length : {0, 100, 16384, 16385, 40000}) {
        QString text(length, QChar(u'x'));
        if (length > 0)
            text[length - 1] = QChar(u'é');
        rs[u"Body"] = length ? db::Value(text) : db::Value();
        rs.Update();
        rs.Requery();
        EXPECT_EQ(cases::BlobToString(rs[u"Body"]), text) << length;
    }
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Call to BlobToString with inappropriate field type. This should never happen.");
    EXPECT_EQ(cases::BlobToString(rs[u"Title"]), QString());
}

TEST_P(LongFieldsTest, FileToBlobLoadsAFileWholeOrInChunks)
{
    QByteArray bytes(40000, '\0');
    // The pattern repeats every 251 bytes, which does not divide the power-of-two sizes used here,
    // so a chunk that was repeated or misplaced would not match.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    const QString path = writeFile(bytes);
    EXPECT_TRUE(cases::FileToBlob(path, rs[u"Photograph"], 32768)); // three chunks
    rs.Update();
    EXPECT_EQ(stored("Photograph").toBytes(), bytes);

    EXPECT_TRUE(cases::FileToBlob(path, rs[u"Photograph"], 1048576)); // whole
    rs.Update();
    EXPECT_EQ(stored("Photograph").toBytes(), bytes);

    // text of several bytes per character across the chunk edges
    QString text;
    // Every third character takes one byte and the others two, so the 20000 characters make 33333
    // bytes and a cut by bytes can fall inside a character.
    for (int i = 0; i < 20000; ++i)
        text += i % 3 ? QStringLiteral("ä") : QStringLiteral("b");
    const QString textPath = writeFile(text.toUtf8());
    EXPECT_TRUE(cases::FileToBlob(textPath, rs[u"Body"], 1000));
    rs.Update();
    EXPECT_EQ(stored("Body").toString(), text);

    // another type gets nothing; a missing file is a failure
    EXPECT_TRUE(cases::FileToBlob(textPath, rs[u"Pages"], 1000));
    // The call reports success for the number field but leaves no edit pending, so nothing needs
    // an Update.
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    EXPECT_FALSE(cases::FileToBlob(folder().file(QStringLiteral("missing.jpg")), rs[u"Photograph"], 1048576));
}

} // namespace
