/*
 * Builds complete audio files in memory, so the audio tests need no sound files on disk. Both
 * functions produce the same 440 Hz sine at half amplitude, identical in each channel, and return
 * the encoded bytes. The WAV is written field by field with a fixed 44-byte header, whose offsets
 * tests may patch; the Ogg stream comes from the libvorbis encoder.
 */
#pragma once
// Sounds made on the spot: a sine as WAV bytes (8 or 16 bit) and as an Ogg Vorbis stream.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace AudioFixtures {

inline std::vector<uint8_t> Wav(int rate, int channels, int bits, float seconds) {
    // Rounds down to whole frames, where a frame is one sample for each channel.
    const int frames = static_cast<int>(rate * seconds);
    const int bytesPerSample = bits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * bytesPerSample);
    std::vector<uint8_t> out;
    // Appends the low n bytes of v, lowest first, as WAV requires: 22050 is 0x5622 and goes out as
    // 0x22, 0x56.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // data.
    put(36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * bytesPerSample, 4);
    put(channels * bytesPerSample, 2);
    put(bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    for (int f = 0; f < frames; ++f) {
        const float v = std::sin(f * 2.0f * 3.14159265f * 440.0f / rate) * 0.5f;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so a peak of 0.5 becomes 191 and -0.5
                // becomes 64.
                put(static_cast<uint32_t>(128 + v * 127), 1);
            } else {
                // Going through int16_t keeps the two's complement bits of negative samples: -0.5
                // gives -16383, stored as 0xC001.
                put(static_cast<uint16_t>(static_cast<int16_t>(v * 32767)), 2);
            }
        }
    }
    return out;
}

inline std::vector<uint8_t> Ogg(int rate, int channels, float seconds) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bitrate at quality 0.3. The encoder refuses unsupported rate and channel pairs, and
    // aborting here stops a test from running on an empty stream.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_page page;
    ogg_packet packet;
    // A page is a header and a body in separate buffers owned by libogg, so both are copied out
    // before the next page is requested.
    auto write = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    // A decoder needs the three header packets in this order. The flush that follows forces out
    // even part-filled pages, so audio begins on a page of its own.
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page)) write(page);
    const int frames = static_cast<int>(rate * seconds);
    int done = 0;
    bool eos = false;
    while (!eos) {
        // Once all frames are submitted the chunk is 0, which takes the branch below that ends the
        // stream.
        const int chunk = std::min(1024, frames - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = std::sin((done + i) * 2.0f * 3.14159265f * 440.0f / rate) * 0.5f;
            vorbis_analysis_wrote(&dsp, chunk);
            done += chunk;
        } else {
            // Writing zero samples tells the encoder that the input is over; it then releases its
            // remaining blocks and marks the last packet as end of stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            // Packets pass through the bitrate manager, so one block may yield none or several,
            // hence the loop.
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    write(page);
                    // Only the page carrying the end mark stops the outer loop, so buffered audio
                    // is written in full.
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // Cleared in reverse order of setup, as the block and the analysis state refer to what was
    // initialised before them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace AudioFixtures
