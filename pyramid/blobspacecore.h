#pragma once
// Image primitives that fill the pyramid's planes. Arguments: the input
// plane's width and height, the operation's own parameters, then the input
// and output planes (blobs works in place).

void byte2short(int w, int h, const unsigned char* src, short* dst);
void resize(int w, int h, float f, int tw, int th, const short* src, short* dst);
void halfsize(int w, int h, const short* src, short* dst);
void stddev(int w, int h, int rx, int ry, const short* src, int* dst);
void blobs(int w, int h, short* plane);
