#pragma once
// The compressed file form: an 8-byte header ("ZV10" and the little-endian length of
// the plain data) followed by an LZHUF code stream (LZSS over a 4096-byte ring with
// adaptive Huffman coding).
#include <QByteArray>
#include <QString>

class CFileCompressor {
public:
    CFileCompressor();
    virtual ~CFileCompressor();

    // Compresses source into target (encode nonzero) or expands it. Returns 0 when the
    // source cannot be read, the target cannot be written, or a compressed source is
    // cut short; else 1. The target is replaced as a whole or left as it was.
    // A source without the "ZV10" header expands to an empty target (and returns 1).
    int Run(const QString& source, const QString& target, int encode);

    // 0 idle, 1 while compressing, 2 while expanding.
    int Mode() const { return m_mode; }

    // Called with 1 when the target cannot be written.
    virtual void OnError(int code);
    // Called about every 10 KB of plain data and once at the end.
    virtual void OnProgress(qint64 done, qint64 total);

    enum ExpandResult { Expanded, NotCompressed, Truncated };
    // In-memory forms of the two directions, without progress calls.
    static QByteArray CompressBytes(const QByteArray& plain);
    static ExpandResult ExpandBytes(const QByteArray& packed, QByteArray& plain);

protected:
    QByteArray Encode(const QByteArray& plain);
    ExpandResult Decode(const QByteArray& packed, QByteArray& plain);

private:
    int m_mode = 0;
    bool m_reportProgress = true;
};
