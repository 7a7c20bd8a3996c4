// The per-file pipeline: load, transforms, colour, frame, watermark, depth, save.
#pragma once

// Converts ConversionJob.inputPath; true when the output file was saved.
// Writes inputBpp, resultWidth, resultHeight and outputPath of ConversionJob.
bool ConvertOneFile();
