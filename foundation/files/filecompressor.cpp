/*
 * Packs bytes with LZSS matching followed by adaptive Huffman coding, and unpacks them again.
 * Encode looks for the longest earlier match in a 4096-byte ring and sends a literal or a match
 * length as a Huffman symbol, with a distance after a length; Decode reads the same symbols and
 * copies from its own ring. Both directions must start from the same tree and space-filled ring
 * and change them at the same points, since the packed data does not describe that state. Run puts
 * either direction between a file read and an atomic write.
 */
#include "foundation/files/filecompressor.h"

#include "platform/atomicfile.h"
#include "platform/prompt.h"

#include <QFile>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int N = 4096;            // ring size
constexpr int F = 60;              // longest match
constexpr int THRESHOLD = 2;       // matches this short go out as literals
// One past the last ring index: dad has N + 1 entries, so parent links written through NIL land in
// a spare slot and need no test.
constexpr int NIL = N;             // empty link of the match-finder tree
// Symbols 0 to 255 are literals; 256 to 313 stand for match lengths 3 to 60, as 253 + length.
constexpr int N_CHAR = 256 - THRESHOLD + F; // 314 symbols
constexpr int T = N_CHAR * 2 - 1;  // 627 tree nodes
constexpr int R = T - 1;           // root position
// The root count at which Update halves the counts, which keeps them below the 0xFFFF end mark in
// freq[T].
constexpr unsigned MAX_FREQ = 0x8000;
constexpr char kMagic[4] = {'Z', 'V', '1', '0'};
constexpr qint64 kProgressStep = 10 * 1024;

// Code lengths of the upper six bits of a match position (the fixed part of LZHUF);
// the codes themselves are the canonical prefix codes of these lengths.
constexpr std::uint8_t kPosLen[64] = {
    3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

// Codes are dealt out in order from 0: group 0 has length 3 and takes input bytes 0 to 31, group 1
// has length 4 and takes 32 to 47. The spans of the 64 groups add up to exactly 256, so each input
// byte has an answer.
struct PositionTables {
    std::uint8_t code[64];  // code, left-aligned in 8 bits
    std::uint8_t dcode[256]; // upper six bits, by the next 8 input bits
    std::uint8_t dlen[256];  // code length, by the next 8 input bits
    PositionTables()
    {
        unsigned next = 0; // next code, left-aligned in 8 bits
        for (int i = 0; i < 64; ++i) {
            code[i] = std::uint8_t(next);
            const unsigned span = 1u << (8 - kPosLen[i]);
            for (unsigned j = 0; j < span; ++j) {
                dcode[next + j] = std::uint8_t(i);
                dlen[next + j] = kPosLen[i];
            }
            next += span;
        }
    }
};

const PositionTables& PosTables()
{
    static const PositionTables tables;
    return tables;
}

// The adaptive Huffman tree shared by both directions.
struct Huffman {
    // Counts by node in rising order, which Update relies on; the extra entry is an end mark.
    std::array<std::uint16_t, T + 1> freq;
    // The parent of each node and, from index T on, the node that holds each symbol's leaf.
    std::array<std::int16_t, T + N_CHAR> prnt;
    // Below T, the index of the first of two neighbouring children; from T on, a leaf for symbol
    // son - T.
    std::array<std::int16_t, T> son;

    Huffman()
    {
        for (int i = 0; i < N_CHAR; ++i) {
            freq[i] = 1;
            son[i] = std::int16_t(i + T);
            prnt[i + T] = std::int16_t(i);
        }
        for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
            freq[j] = std::uint16_t(freq[i] + freq[i + 1]);
            son[j] = std::int16_t(i);
            prnt[i] = prnt[i + 1] = std::int16_t(j);
        }
        // Larger than a real count, so the scan in Update stops without a bounds test.
        freq[T] = 0xFFFF;
        // Node 0 has the lowest count and is never a parent, so 0 can mark the end of the climb.
        prnt[R] = 0;
    }

    // Gathers the leaves at the front with halved counts, pairs nodes upward again in count order
    // and finally derives the parents from son. Both directions get here at the same symbol,
    // because it depends on the counts alone.
    void Rebuild()
    {
        int j = 0;
        for (int i = 0; i < T; ++i) {
            if (son[i] >= T) {
                // Rounded up so that 1 stays 1: with a zero count, its sibling could overtake
                // their common parent in Update.
                freq[j] = std::uint16_t((freq[i] + 1) / 2);
                son[j] = son[i];
                ++j;
            }
        }
        for (int i = 0, k, jj = N_CHAR; jj < T; i += 2, ++jj) {
            const unsigned f = unsigned(freq[i]) + freq[i + 1];
            for (k = jj - 1; f < freq[k]; --k) {
            }
            ++k;
            const size_t count = size_t(jj - k);
            std::memmove(&freq[k + 1], &freq[k], count * sizeof(freq[0]));
            freq[k] = std::uint16_t(f);
            std::memmove(&son[k + 1], &son[k], count * sizeof(son[0]));
            son[k] = std::int16_t(i);
        }
        for (int i = 0; i < T; ++i) {
            const int k = son[i];
            if (k >= T)
                prnt[k] = std::int16_t(i);
            else
                prnt[k] = prnt[k + 1] = std::int16_t(i);
        }
    }

    void Update(int symbol)
    {
        if (freq[R] == MAX_FREQ)
            Rebuild();
        int c = prnt[symbol + T];
        // Climbs from the leaf to the root. A node that overtakes its neighbour trades places with
        // the last node of lower count: with counts 1, 1, 1, 2 the first becomes 2, moves to third
        // place, and a 1 takes its own. The subtrees move along, and the climb goes on from the
        // new place.
        do {
            const unsigned k = ++freq[c];
            int l = c + 1;
            if (k > freq[l]) {
                while (k > freq[++l]) {
                }
                --l;
                freq[c] = freq[l];
                freq[l] = std::uint16_t(k);

                const int i = son[c];
                prnt[i] = std::int16_t(l);
                if (i < T)
                    prnt[i + 1] = std::int16_t(l);
                const int j = son[l];
                son[l] = std::int16_t(i);
                prnt[j] = std::int16_t(c);
                if (j < T)
                    prnt[j + 1] = std::int16_t(c);
                son[c] = std::int16_t(j);
                c = l;
            }
        } while ((c = prnt[c]) != 0);
    }
};

class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : m_out(out) {}
    void Put(unsigned bit)
    {
        m_acc = std::uint8_t((m_acc << 1) | (bit & 1));
        if (++m_fill == 8) {
            m_out += char(m_acc);
            m_acc = 0;
            m_fill = 0;
        }
    }
    void PutBits(unsigned value, int count) // most significant first
    {
        for (int i = count - 1; i >= 0; --i)
            Put((value >> i) & 1);
    }
    void Flush()
    {
        if (m_fill > 0)
            m_out += char(m_acc << (8 - m_fill));
        m_acc = 0;
        m_fill = 0;
    }

private:
    QByteArray& m_out;
    std::uint8_t m_acc = 0;
    int m_fill = 0;
};

class BitReader {
public:
    BitReader(const char* data, qint64 size) : m_data(data), m_bits(size * 8) {}
    unsigned Get()
    {
        // Past the end it supplies zeros, so a decoding walk still reaches a leaf; Decode then
        // drops the result after asking Exhausted.
        if (m_pos >= m_bits) {
            m_exhausted = true;
            return 0;
        }
        const unsigned bit = (std::uint8_t(m_data[m_pos >> 3]) >> (7 - (m_pos & 7))) & 1;
        ++m_pos;
        return bit;
    }
    unsigned GetBits(int count)
    {
        unsigned v = 0;
        for (int i = 0; i < count; ++i)
            v = (v << 1) | Get();
        return v;
    }
    bool Exhausted() const { return m_exhausted; }

private:
    const char* m_data;
    qint64 m_bits;
    qint64 m_pos = 0;
    bool m_exhausted = false;
};

// The LZSS match finder: one binary search tree per first byte over the ring.
struct MatchFinder {
    // The F - 1 extra bytes repeat the ring's start, so a comparison can run past the end without
    // wrapping.
    std::vector<std::uint8_t> text = std::vector<std::uint8_t>(N + F - 1, ' ');
    std::vector<std::int16_t> lson = std::vector<std::int16_t>(N + 1, NIL);
    // The 256 entries above N are the tree roots, one for each first byte; they use only their
    // right link.
    std::vector<std::int16_t> rson = std::vector<std::int16_t>(N + 257, NIL);
    std::vector<std::int16_t> dad = std::vector<std::int16_t>(N + 1, NIL);
    int matchLength = 0;
    int matchPosition = 0;

    // Hangs position r into the tree of its first byte and leaves the longest match met on the way
    // in matchLength and matchPosition. Position r must not be in a tree already.
    void Insert(int r)
    {
        int cmp = 1;
        const std::uint8_t* key = &text[size_t(r)];
        int p = N + 1 + key[0];
        rson[r] = lson[r] = NIL;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson[p] != NIL) {
                    p = rson[p];
                } else {
                    rson[p] = std::int16_t(r);
                    dad[r] = std::int16_t(p);
                    return;
                }
            } else {
                if (lson[p] != NIL) {
                    p = lson[p];
                } else {
                    lson[p] = std::int16_t(r);
                    dad[r] = std::int16_t(p);
                    return;
                }
            }
            int i = 1;
            for (; i < F; ++i)
                if ((cmp = int(key[i]) - int(text[size_t(p + i)])) != 0)
                    break;
            if (i > THRESHOLD) {
                // The distance back minus one: r = 10 and p = 4090 give 16 - 1 = 15, and Decode
                // turns 10 - 15 - 1 back into 4090 by wrapping.
                const int position = ((r - p) & (N - 1)) - 1;
                if (i > matchLength) {
                    matchPosition = position;
                    if ((matchLength = i) >= F)
                        break;
                } else if (i == matchLength && position < matchPosition) {
                    // Nearer positions never have longer codes, so a tie goes to the nearer one.
                    matchPosition = position;
                }
            }
        }
        // A full-length match: the new string takes the old node's place.
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = std::int16_t(r);
        dad[rson[p]] = std::int16_t(r);
        if (rson[dad[p]] == p)
            rson[dad[p]] = std::int16_t(r);
        else
            lson[dad[p]] = std::int16_t(r);
        dad[p] = NIL;
    }

    void Delete(int p)
    {
        // The encoder also calls this for ring positions not yet inserted, which have no parent.
        if (dad[p] == NIL)
            return;
        int q;
        if (rson[p] == NIL) {
            q = lson[p];
        } else if (lson[p] == NIL) {
            q = rson[p];
        } else {
            // With two children, the largest node of the left subtree takes p's place; its own
            // left child first fills the gap it leaves.
            q = lson[p];
            if (rson[q] != NIL) {
                do {
                    q = rson[q];
                } while (rson[q] != NIL);
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = std::int16_t(q);
            }
            rson[q] = rson[p];
            dad[rson[p]] = std::int16_t(q);
        }
        dad[q] = dad[p];
        if (rson[dad[p]] == p)
            rson[dad[p]] = std::int16_t(q);
        else
            lson[dad[p]] = std::int16_t(q);
        dad[p] = NIL;
    }
};

void EncodeSymbol(Huffman& h, BitWriter& out, int symbol)
{
    // The path from the leaf to the root, sent root first. Collected in a small
    // stack rather than a 16-bit word, so a deep tree cannot lose bits.
    std::uint8_t bits[T];
    int n = 0;
    int k = h.prnt[symbol + T];
    do {
        // Siblings sit at an even index and the odd one after it, so the low bit names the branch;
        // DecodeSymbol adds that bit to the index from son.
        bits[n++] = std::uint8_t(k & 1);
    } while ((k = h.prnt[k]) != R);
    while (n > 0)
        out.Put(bits[--n]);
    h.Update(symbol);
}

// Position 100 has upper part 1 and lower part 36, so it goes out as 0010 and then 100100.
void EncodePosition(BitWriter& out, int position)
{
    const int upper = position >> 6;
    out.PutBits(PosTables().code[upper] >> (8 - kPosLen[upper]), kPosLen[upper]);
    out.PutBits(unsigned(position & 0x3F), 6);
}

int DecodeSymbol(Huffman& h, BitReader& in)
{
    int c = h.son[R];
    while (c < T) {
        c += int(in.Get());
        c = h.son[c];
    }
    c -= T;
    h.Update(c);
    return c;
}

// A position takes at least 3 + 6 = 9 bits, so reading 8 at once never runs into the next symbol.
// For 0010 100100 the first 8 bits are 41, which gives upper part 1 and length 4; two more bits
// make 164, whose low six bits are 36, and the result is 100.
int DecodePosition(BitReader& in)
{
    unsigned i = in.GetBits(8);
    const int upper = PosTables().dcode[i];
    int extra = PosTables().dlen[i] - 2;
    while (extra-- > 0)
        i = (i << 1) | in.Get();
    return (upper << 6) | int(i & 0x3F);
}

void AppendLength(QByteArray& out, std::uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        out += char((length >> (8 * i)) & 0xFF);
}
}

CFileCompressor::CFileCompressor() = default;
CFileCompressor::~CFileCompressor() = default;

void CFileCompressor::OnError(int code)
{
    platform::MessageBox(QStringLiteral("Error: %1").arg(code));
}

void CFileCompressor::OnProgress(qint64, qint64) {}

QByteArray CFileCompressor::Encode(const QByteArray& plain)
{
    m_mode = 1;
    const qint64 total = plain.size();
    QByteArray out(kMagic, 4);
    AppendLength(out, std::uint32_t(total));
    if (total == 0) {
        m_mode = 0;
        return out;
    }
    out.reserve(out.size() + plain.size() / 2 + 16);

    Huffman huff;
    MatchFinder mf;
    BitWriter bits(out);
    const std::uint8_t* src = reinterpret_cast<const std::uint8_t*>(plain.constData());
    qint64 readPos = 0;
    qint64 nextProgress = kProgressStep;

    // s is the next position to be overwritten; r is where the look-ahead of up to F bytes starts.
    int s = 0;
    int r = N - F;
    int len = 0;
    for (; len < F && readPos < total; ++len)
        mf.text[size_t(r + len)] = src[readPos++];
    // Puts the spaces before r into the trees, so leading blanks find a match at once. The
    // look-ahead must be loaded first, because these strings reach into it.
    for (int i = 1; i <= F; ++i)
        mf.Insert(r - i);
    mf.Insert(r);

    while (len > 0) {
        // Near the end a match can run on into ring bytes that lie past the input.
        if (mf.matchLength > len)
            mf.matchLength = len;
        if (mf.matchLength <= THRESHOLD) {
            mf.matchLength = 1;
            EncodeSymbol(huff, bits, mf.text[size_t(r)]);
        } else {
            EncodeSymbol(huff, bits, 255 - THRESHOLD + mf.matchLength);
            EncodePosition(bits, mf.matchPosition);
        }
        // Copied, because each Insert below overwrites matchLength.
        const int lastMatchLength = mf.matchLength;
        int i = 0;
        for (; i < lastMatchLength && readPos < total; ++i) {
            const std::uint8_t c = src[readPos++];
            mf.Delete(s);
            mf.text[size_t(s)] = c;
            if (s < F - 1)
                mf.text[size_t(s + N)] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            mf.Insert(r);
        }
        // The input has run out: the look-ahead shrinks by one for each step left, and at 0 there
        // is nothing more to look up.
        while (i++ < lastMatchLength) {
            mf.Delete(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len)
                mf.Insert(r);
        }
        if (m_reportProgress && readPos >= nextProgress) {
            OnProgress(readPos, total);
            nextProgress = readPos + kProgressStep;
        }
    }
    bits.Flush();
    if (m_reportProgress)
        OnProgress(total, total);
    m_mode = 0;
    return out;
}

CFileCompressor::ExpandResult CFileCompressor::Decode(const QByteArray& packed, QByteArray& plain)
{
    m_mode = 2;
    plain.clear();
    if (packed.size() < 4 || std::memcmp(packed.constData(), kMagic, 4) != 0) {
        m_mode = 0;
        return NotCompressed;
    }
    if (packed.size() < 8) {
        m_mode = 0;
        return Truncated;
    }
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= std::uint32_t(std::uint8_t(packed[4 + i])) << (8 * i);
    if (length == 0) {
        m_mode = 0;
        return Expanded;
    }
    // Each code carries at least one bit and yields at most F bytes, so a damaged
    // header cannot make us reserve more than the input can produce.
    const qint64 bound = qint64(packed.size() - 8) * 8 * F;
    plain.reserve(qsizetype(std::min<qint64>(length, bound)));

    Huffman huff;
    std::vector<std::uint8_t> ring(N, ' ');
    BitReader in(packed.constData() + 8, packed.size() - 8);
    int r = N - F;
    qint64 count = 0;
    qint64 nextProgress = kProgressStep;
    while (count < length) {
        const int c = DecodeSymbol(huff, in);
        if (c < 256) {
            if (in.Exhausted())
                break;
            plain += char(c);
            ring[size_t(r)] = std::uint8_t(c);
            r = (r + 1) & (N - 1);
            ++count;
        } else {
            const int start = (r - DecodePosition(in) - 1) & (N - 1);
            if (in.Exhausted())
                break;
            const int runLength = c - 255 + THRESHOLD;
            // Copied byte by byte, since source and target may overlap: at distance 1 the last
            // byte is repeated for the whole run.
            for (int k = 0; k < runLength && count < length; ++k) {
                const std::uint8_t b = ring[size_t((start + k) & (N - 1))];
                plain += char(b);
                ring[size_t(r)] = b;
                r = (r + 1) & (N - 1);
                ++count;
            }
        }
        if (m_reportProgress && count >= nextProgress) {
            OnProgress(count, length);
            nextProgress = count + kProgressStep;
        }
    }
    m_mode = 0;
    // A partial result is dropped, so Truncated comes with an empty plain.
    if (in.Exhausted()) {
        plain.clear();
        return Truncated;
    }
    if (m_reportProgress)
        OnProgress(count, length);
    return Expanded;
}

int CFileCompressor::Run(const QString& source, const QString& target, int encode)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = in.readAll();
    // readAll returns whatever it got, so failure shows only in error(), which is read before
    // close can reset it.
    const bool readFailed = in.error() != QFileDevice::NoError;
    in.close();
    if (readFailed)
        return 0;

    QByteArray result;
    if (encode) {
        result = Encode(bytes);
    } else if (Decode(bytes, result) == Truncated) {
        return 0;
    }
    // Written beside the target and renamed over it: never a cut file.
    if (!platform::WriteFileAtomically(target, result)) {
        OnError(1);
        return 0;
    }
    return 1;
}

QByteArray CFileCompressor::CompressBytes(const QByteArray& plain)
{
    CFileCompressor c;
    c.m_reportProgress = false;
    return c.Encode(plain);
}

CFileCompressor::ExpandResult CFileCompressor::ExpandBytes(const QByteArray& packed, QByteArray& plain)
{
    CFileCompressor c;
    c.m_reportProgress = false;
    return c.Decode(packed, plain);
}
