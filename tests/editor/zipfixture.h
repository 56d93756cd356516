#pragma once
// Builds ZIP archives for tests, crafted ones included: entries stored or
// deflated, and extra directory records that point at an entry already written.
#include <QByteArray>
#include <zlib.h>

class CZipFixture {
public:
    // Writes an entry; returns where its local header starts.
    quint32 Add(const QByteArray& name, const QByteArray& data, bool deflated = false)
    {
        QByteArray packed = data;
        if (deflated) {
            packed.resize(qsizetype(compressBound(uLong(data.size())) + 64));
            z_stream z{};
            deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
            z.avail_in = uInt(data.size());
            z.next_out = reinterpret_cast<Bytef*>(packed.data());
            z.avail_out = uInt(packed.size());
            ::deflate(&z, Z_FINISH);
            packed.resize(qsizetype(z.total_out));
            deflateEnd(&z);
        }
        return AddPacked(name, packed, deflated ? 8 : 0, Crc(data), quint32(data.size()));
    }
    // Writes an entry whose packed bytes are given (the same ones may serve many entries).
    quint32 AddPacked(const QByteArray& name, const QByteArray& packed, quint16 method, quint32 crc, quint32 size)
    {
        const quint32 offset = quint32(m_body.size());
        Put32(m_body, 0x04034b50);
        Put16(m_body, 20);
        Put16(m_body, 0);
        Put16(m_body, method);
        Put32(m_body, 0);  // time and date
        Put32(m_body, crc);
        Put32(m_body, quint32(packed.size()));
        Put32(m_body, size);
        Put16(m_body, quint16(name.size()));
        Put16(m_body, 0);
        m_body += name;
        m_body += packed;
        AddRecord(name, offset, method, crc, quint32(packed.size()), size);
        return offset;
    }
    // A directory record only, pointing at a local header written before.
    void AddRecord(const QByteArray& name, quint32 localOffset, quint16 method, quint32 crc, quint32 packedSize,
                   quint32 size)
    {
        Put32(m_dir, 0x02014b50);
        Put16(m_dir, 20);
        Put16(m_dir, 20);
        Put16(m_dir, 0);
        Put16(m_dir, method);
        Put32(m_dir, 0);
        Put32(m_dir, crc);
        Put32(m_dir, packedSize);
        Put32(m_dir, size);
        Put16(m_dir, quint16(name.size()));
        Put16(m_dir, 0);
        Put16(m_dir, 0);
        Put16(m_dir, 0);
        Put16(m_dir, 0);
        Put32(m_dir, 0);
        Put32(m_dir, localOffset);
        m_dir += name;
        ++m_count;
    }
    QByteArray Finish() const
    {
        QByteArray out = m_body + m_dir;
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, quint16(m_count));
        Put16(out, quint16(m_count));
        Put32(out, quint32(m_dir.size()));
        Put32(out, quint32(m_body.size()));
        Put16(out, 0);
        return out;
    }
    // The archive in the ZIP64 form, as writers make it for more than 65,535 entries:
    // the 64-bit end record and its locator, then an end record with counts and
    // places that only say "see the 64-bit record".
    QByteArray Finish64() const
    {
        QByteArray out = m_body + m_dir;
        const quint64 zip64End = quint64(out.size());
        Put32(out, 0x06064b50);
        Put64(out, 44);
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, quint64(m_count));
        Put64(out, quint64(m_count));
        Put64(out, quint64(m_dir.size()));
        Put64(out, quint64(m_body.size()));
        Put32(out, 0x07064b50);
        Put32(out, 0);
        Put64(out, zip64End);
        Put32(out, 1);
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0xFFFF);
        Put16(out, 0xFFFF);
        Put32(out, 0xFFFFFFFF);
        Put32(out, 0xFFFFFFFF);
        Put16(out, 0);
        return out;
    }
    static quint32 Crc(const QByteArray& data)
    {
        return quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    }
    // The packed form of data as Add would write it deflated.
    static QByteArray Deflated(const QByteArray& data)
    {
        CZipFixture one;
        one.Add("x", data, true);
        return one.m_body.mid(30 + 1);
    }

private:
    static void Put16(QByteArray& out, quint16 v)
    {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    }
    static void Put64(QByteArray& out, quint64 v)
    {
        Put32(out, quint32(v & 0xFFFFFFFF));
        Put32(out, quint32(v >> 32));
    }
    static void Put32(QByteArray& out, quint32 v)
    {
        Put16(out, quint16(v & 0xFFFF));
        Put16(out, quint16(v >> 16));
    }

    QByteArray m_body;
    QByteArray m_dir;
    int m_count = 0;
};
