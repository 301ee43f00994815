// Reading the score file: as far as its ten records need, whatever white space and digits make
// them long, and never past the bound.
#include "score_folder.h"

namespace fs = std::filesystem;

namespace {

// The real operations, counting the bytes read.
class CountingReads : public FileOperations
{
public:
    ssize_t Read(int fd, void *buffer, std::size_t size) override
    {
        const ssize_t got = FileOperations::Read(fd, buffer, size);
        total += got > 0 ? static_cast<std::size_t>(got) : 0;
        return got;
    }
    std::size_t total = 0;
};

// The bytes of table with filler put before the sum of place.
std::string WithFillerBefore(const HighscoreTable &table, int place, const std::string &filler)
{
    std::string bytes;
    for (int i = 0; i < PlaceCount; ++i) {
        bytes.append(table.HighscoreNames[i].data(), NameBufferSize);
        bytes += ' ';
        if (i == place) {
            bytes += filler;
        }
        bytes += std::to_string(table.HighscorePoints[i]);
        bytes += ' ';
    }
    return bytes;
}

// A valid file is read whole whatever its length, as C's "%li" would read it: the game starts
// with its table, and the close keeps it and adds the win. A file whose tenth record the bound
// cuts is treated like an unreadable one: the defaults, and the close never overwrites it.
TEST_F(ScoreFolder, AValidFileIsReadWholeWhateverItsLength)
{
    struct Case
    {
        const char *what;
        std::string bytes;
        bool readable;
    };
    const std::size_t limit = ScoreFileReadLimit;
    const Case cases[] = {
        { "more white space than one read before the first sum",
          WithFillerBefore(oldTable_, 0, std::string(5000, ' ')), true },
        { "mixed white space of almost the bound before the tenth sum",
          WithFillerBefore(oldTable_, 9,
                           std::string(limit / 2 - 300, '\t') + std::string(limit / 2 - 300, '\n')),
          true },
        { "a long run of leading zeros",
          WithFillerBefore(NumberedTable({ 9, 8, 7, 0, 5, 4, 3, 2, 1, 0 }), 3,
                           std::string(200000, '0')),
          true },
        { "a file that ends at the bound",
          WithFillerBefore(oldTable_, 9,
                           std::string(limit - ScoreFileBytes(oldTable_).size(), ' ')),
          true },
        { "the tenth sum past the bound", WithFillerBefore(oldTable_, 9, std::string(limit, ' ')),
          false },
        { "the space after the tenth sum past the bound",
          WithFillerBefore(oldTable_, 9,
                           std::string(limit - ScoreFileBytes(oldTable_).size() + 1, ' ')),
          false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Write(file_, c.bytes);
        Generator generator;
        const HighscoreTable expected = ParseScoreFile(c.bytes, generator);
        ScoreStorage storage(file_);
        HighscoreTable table = LoadedWithWin(storage, 100);
        if (c.readable) {
            EXPECT_EQ(table, WithWin(expected, 100));
            ASSERT_TRUE(storage.Save(table));
            EXPECT_EQ(Read(file_), ScoreFileBytes(WithWin(expected, 100)));
        } else {
            EXPECT_EQ(table, WithWin(Defaults(), 100));
            EXPECT_FALSE(storage.Save(table));
            EXPECT_EQ(Read(file_), c.bytes);
        }
    }
}

// However large the file, the game reads no further than its records need, nor past the bound.
TEST_F(ScoreFolder, AHugeFileIsReadOnlyAsFarAsNeeded)
{
    struct Case
    {
        const char *what;
        std::string bytes;
        std::size_t mostRead;
    };
    std::string spaces = ScoreFileBytes(oldTable_).substr(0, 20);
    spaces.resize(8 << 20, ' ');
    const Case cases[] = {
        { "white space to 8 MiB after the first name", spaces, ScoreFileReadLimit + 1 },
        { "8 MiB after the tenth record", ScoreFileBytes(oldTable_) + std::string(8 << 20, '#'),
          4096 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Write(file_, c.bytes);
        CountingReads files;
        ScoreStorage storage(file_, files);
        HighscoreTable table;
        Generator generator;
        storage.Load(table, generator);
        EXPECT_LE(files.total, c.mostRead);
    }
}

} // namespace
