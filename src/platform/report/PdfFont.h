#pragma once
// One TrueType face as a PDF writes it: the glyphs of text (looked up once
// per character and kept), their advances in font units, the glyphs a
// document used, and at the end the face embedded as a subset with its
// widths and the map back to Unicode (so the text can be copied and read
// out of the file). What is the same for every document (the face's tables,
// its metrics, the Latin-1 characters' glyphs and advances) is read once per
// process and face, and the embedded files of the last few glyph sets are
// kept with it.
#include <QByteArray>
#include <QFont>
#include <QRawFont>
#include <QString>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace report {

class Deflater;

class PdfFont {
public:
    explicit PdfFont(const QRawFont& font);
    // A copy of original for another thread (a painting helper's): the same
    // face and what the process knows of it, nothing of what original used.
    // Reads only what original was made with. The face's own font is made
    // from source on the thread that uses the copy, when a character the face's
    // Latin-1 does not hold is first looked up; where it cannot be made there
    // (or is another face, or canMakeFace is false) that look-up throws
    // FaceUnavailable.
    PdfFont(const PdfFont& original, const QFont& source, bool canMakeFace = true);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    bool isValid() const { return valid_; }
    double unitsPerEm() const { return upem_; }
    double ascent() const { return ascent_; }      // font units
    double descent() const { return descent_; }    // font units, positive
    double underlinePosition() const { return underlinePos_; }   // font units below the baseline
    double lineThickness() const { return lineThickness_; }

    // Appends the glyph ids of text to glyphs and answers the advance of the
    // whole text in font units; marks the glyphs as used.
    double glyphsOf(QStringView text, std::vector<quint16>& glyphs);

    // Another copy of the same face (its glyph ids are these).
    bool sameFace(const PdfFont& other) const { return valid_ && other.valid_ && face_ == other.face_; }

    struct FaceUnavailable : std::runtime_error {
        FaceUnavailable() : std::runtime_error("the face cannot be made on this thread") { }
    };

    // A glyph used for the first time: the character drawn with it, its advance.
    struct FirstUse {
        quint16 glyph = 0;
        char32_t character = 0;
        float advance = 0;
    };
    // Keeps the glyphs used for the first time from now on (a painting
    // helper's copy of the face), for takeFirstUses.
    void recordFirstUses() { recording_ = true; }
    std::vector<FirstUse> takeFirstUses() { return std::exchange(firstUses_, {}); }
    // Marks glyphs another copy used (in the order they were used there):
    // the same as using them here.
    void addFirstUses(const std::vector<FirstUse>& uses);

    // The objects of the embedded face, numbered from first (five of them:
    // the Type0 font, the CID font, its descriptor, the font file and the
    // Unicode map). Calls write(number, bytes) for each.
    template <class W> void writeObjects(int first, const QByteArray& subsetTag, Deflater& deflater, W&& write) const
    {
        const QList<QByteArray> o = objects(first, subsetTag, deflater);
        for (int i = 0; i < int(o.size()); ++i)
            write(first + i, o[i]);
    }
    static constexpr int ObjectCount = 5;

    struct Face; // what every document of the process shares of a face (PdfFont.cpp)

private:
    quint16 glyphOf(char32_t c);
    double advanceOf(quint16 glyph);
    void makeFont(); // a copy's font_, when first needed
    QList<QByteArray> objects(int first, const QByteArray& subsetTag, Deflater& deflater) const;
    QByteArray subsetFile() const;
    QByteArray fileObject(Deflater& deflater) const;
    QByteArray widthsArray() const;
    QByteArray unicodeMap() const;

    QRawFont font_; // a copy's: invalid until makeFont()
    QFont source_; // a copy's: what font_ is made from
    bool canMakeFace_ = true;
    std::shared_ptr<Face> face_;
    bool valid_ = false;
    double upem_ = 2048, ascent_ = 0, descent_ = 0, underlinePos_ = 0, lineThickness_ = 0;
    std::vector<quint16> bmp_; // glyph + 1 of each BMP character, 0: not looked up; made at the first
                               // look-up (none while the face's Latin-1 serves)
    std::vector<float> advances_;      // by glyph; < 0: not measured
    std::vector<char32_t> unicode_;    // by glyph: the first character drawn with it
    std::vector<bool> used_;           // by glyph
    // the Latin-1 characters looked up and measured, for the common case
    struct Latin {
        float advance = 0;
        quint16 glyph = 0;
        bool known = false;
    };
    Latin latin_[256]; // used in this document
    Latin faceLatin_[256]; // known of the face when the document began
    bool recording_ = false;
    std::vector<FirstUse> firstUses_;
};

} // namespace report
