#pragma once
// The heap of a program that draws frames without end. Mesa frees most of what a frame allocates
// at its end and allocates it again in the next; a heap that hands its free top back to the system
// in between has every frame grow it again and fault its pages in afresh. Call once at the start,
// before the first frame.
void KeepHeapAcrossFrames();
