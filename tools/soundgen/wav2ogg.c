/* wav2ogg: encodes a 16-bit PCM WAV file as Ogg Vorbis (VBR).
 *
 *   wav2ogg IN.wav OUT.ogg QUALITY SERIAL
 *
 * soundgen.py builds and runs it, so regenerating the sounds needs only the compiler and the
 * Vorbis headers the game already builds with. A fixed stream serial keeps the output identical
 * from one run to the next. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vorbis/vorbisenc.h>

static int fail(const char* what) {
  fprintf(stderr, "wav2ogg: %s\n", what);
  return 1;
}

/* Builds the value byte by byte, so neither host byte order nor alignment matters: 44 AC 00 00
   gives 0xAC44, or 44100. The casts come before the shifts because a top byte of 0x80 or more
   would overflow a signed int. */
static uint32_t le32(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static uint16_t le16(const unsigned char* p) { return (uint16_t)(p[0] | p[1] << 8); }

/* Reads the whole file; finds "fmt " and "data" chunks. Returns the sample data or NULL. */
static unsigned char* read_wav(const char* path, int* channels, long* rate, long* frames,
                               unsigned char** file_out) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  /* 44 bytes is the smallest plain layout: 12 for the RIFF header, 24 for the format chunk and 8
     for the data chunk's header. A size of -1 from ftell fails here too. */
  if (size < 44) {
    fclose(f);
    return NULL;
  }
  unsigned char* buf = malloc((size_t)size);
  if (!buf || fread(buf, 1, (size_t)size, f) != (size_t)size) {
    fclose(f);
    free(buf);
    return NULL;
  }
  fclose(f);
  *file_out = buf;
  /* From here on the caller owns the buffer through file_out, even when NULL is returned. The
     sample pointer lies inside that buffer and must not be freed itself. */
  if (memcmp(buf, "RIFF", 4) != 0 || memcmp(buf + 8, "WAVE", 4) != 0) return NULL;
  int bits = 0;
  *channels = 0;
  for (long pos = 12; pos + 8 <= size;) {
    uint32_t len = le32(buf + pos + 4);
    const unsigned char* body = buf + pos + 8;
    if (pos + 8 + (long)len > size) return NULL;
    if (memcmp(buf + pos, "fmt ", 4) == 0 && len >= 16) {
      if (le16(body) != 1) return NULL; /* PCM only */
      *channels = le16(body + 2);
      *rate = (long)le32(body + 4);
      bits = le16(body + 14);
    } else if (memcmp(buf + pos, "data", 4) == 0) {
      /* bits stays 0 until a format chunk has been read, so a data chunk that comes first is
         refused. A stereo frame takes 4 bytes, so 10 bytes of data count as 2 frames. */
      if (bits != 16 || *channels < 1 || *channels > 2) return NULL;
      *frames = (long)len / (2 * *channels);
      return (unsigned char*)body;
    }
    /* RIFF chunks are padded to an even length: a 5-byte body advances pos by 8 + 5 + 1 = 14. */
    pos += 8 + (long)len + (len & 1);
  }
  return NULL;
}

/* Without flush, pages come out only once libogg considers them full enough; with it, partly
   filled pages are forced out as well. */
static int write_pages(ogg_stream_state* os, FILE* out, int flush) {
  ogg_page og;
  while (flush ? ogg_stream_flush(os, &og) : ogg_stream_pageout(os, &og)) {
    if (fwrite(og.header, 1, (size_t)og.header_len, out) != (size_t)og.header_len ||
        fwrite(og.body, 1, (size_t)og.body_len, out) != (size_t)og.body_len)
      return -1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 5) return fail("usage: wav2ogg IN.wav OUT.ogg QUALITY SERIAL");
  int channels = 0;
  long rate = 0, frames = 0;
  unsigned char* file = NULL;
  unsigned char* pcm = read_wav(argv[1], &channels, &rate, &frames, &file);
  if (!pcm) {
    free(file);
    return fail("input is not a 16-bit PCM mono or stereo WAV");
  }
  /* The argument runs on a scale where 10 is the top, while libvorbis expects 1.0 there: "5"
     becomes 0.5. */
  float quality = (float)atof(argv[3]) / 10.0f;

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    free(file);
    return fail("unsupported rate, channel count or quality");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "zentrix soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, atoi(argv[4]));

  FILE* out = fopen(argv[2], "wb");
  if (!out) {
    free(file);
    return fail("cannot create output");
  }
  ogg_packet header, header_comm, header_code;
  vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &header_comm);
  ogg_stream_packetin(&os, &header_code);
  /* Flushing here makes the audio begin on a fresh page, as Vorbis in Ogg requires. */
  int err = write_pages(&os, out, 1);

  const long chunk = 1024;
  /* The condition includes done == frames to allow one last pass that signals the end: 2500 frames
     go in as 1024, 1024, 452 and then 0. */
  for (long done = 0; done <= frames && err == 0;) {
    long n = frames - done < chunk ? frames - done : chunk;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0); /* end of stream */
      done = frames + 1;
    } else {
      float** in = vorbis_analysis_buffer(&vd, (int)n);
      for (long i = 0; i < n; i++)
        for (int c = 0; c < channels; c++) {
          const unsigned char* s = pcm + 2 * ((done + i) * channels + c);
          in[c][i] = (float)(int16_t)le16(s) / 32768.0f;
        }
      vorbis_analysis_wrote(&vd, (int)n);
      done += n;
    }
    /* The encoder buffers its input, so one chunk may yield no block or several. */
    while (err == 0 && vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, NULL);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        if (write_pages(&os, out, 0) != 0) err = 1;
        if (op.e_o_s) break;
      }
    }
  }
  if (err == 0) err = write_pages(&os, out, 1);
  /* Buffered output may reach the disk only on closing, so a failure here counts as a write error. */
  if (fclose(out) != 0) err = 1;

  /* The block and DSP state go before vi, because the DSP state refers to it. */
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  free(file);
  return err ? fail("write failed") : 0;
}
