// kit_jpeg.cpp -- the JPEG writer, through libjpeg-turbo: baseline, JFIF 1.01, Huffman tables
// of the standard, YCbCr with 2x2 chroma subsampling.
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "tools/datakit/kit.h"

// Compresses an image in memory with libjpeg, feeding it one converted RGB row at a time, and
// returns the finished stream as a vector. The library's standard error manager ends the process
// on a fatal error, so there is no failure result.
std::vector<uint8_t> kit_BuildJpeg(const KIT_IMAGE32& image, int quality, int restart_mcus) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With buffer null the library allocates the output itself and may move it as it grows; it must
  // be freed here after the copy.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs the input colour space set before it and resets the other parameters, so every setting
  // of our own has to follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = FALSE;
  cinfo.write_JFIF_header = TRUE;
  cinfo.restart_interval = static_cast<unsigned int>(restart_mcus);
  cinfo.comp_info[0].h_samp_factor = 2;
  cinfo.comp_info[0].v_samp_factor = 2;
  cinfo.comp_info[1].h_samp_factor = cinfo.comp_info[1].v_samp_factor = 1;
  cinfo.comp_info[2].h_samp_factor = cinfo.comp_info[2].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(size_t(image.width) * 3);
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the source
  // row.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* src = image.pixels.data() + size_t(cinfo.next_scanline) * image.width;
    for (int x = 0; x < image.width; ++x) {
      row[size_t(x) * 3 + 0] = static_cast<unsigned char>(src[x] >> 16);
      row[size_t(x) * 3 + 1] = static_cast<unsigned char>(src[x] >> 8);
      row[size_t(x) * 3 + 2] = static_cast<unsigned char>(src[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Flushes the last data and settles buffer and size, so the copy must come after it.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}
