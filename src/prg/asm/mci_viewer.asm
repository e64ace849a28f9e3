; Multicolour interlace viewer: started from BASIC with RUN, it shows the Multicolor-Interlace
; picture appended after its code until a key is pressed, then gives the text screen back and
; returns to BASIC.
;
; The picture is two multicolour bitmaps with a video matrix each, shown one after the other, a
; frame each 50 Hz PAL frame, so that the eye sees the mix of their colours; the second frame
; sits one pixel to the right (x scroll 1), which makes the mix look twice as fine across. Colour
; RAM and background are shared. Two bitmaps fill a VIC bank, so each frame has a bank of its
; own; below the picture the bank, the video matrix and the x scroll change to the other frame.
;
; Memory map while the picture shows:
;   $0801-        the BASIC line, this code, then at "picture":
;     +0        1  background colour
;     +1     1000  colour RAM: copied to $d800
;     +1001  1000  frame 1's video matrix: copied to $5c00
;     +2001  8000  frame 1's bitmap: copied to $6000
;     +10001 1000  frame 2's video matrix: copied to $8000
;     +11001 8000  frame 2's bitmap: copied to $a000
;   $5c00 / $6000 frame 1's video matrix and bitmap                       (VIC bank 1)
;   $8000 / $a000 frame 2's video matrix and bitmap, the bitmap in the RAM beneath BASIC's ROM
;                 (VIC bank 2; the VIC-II sees the character ROM at $9000-$9fff, so nothing goes
;                 there)
; The program ends below $5c00: nothing is copied over data still to be copied.

        .cpu "6502"
        .include "c64.asm"

; --- the picture in memory ---
background_data = picture
colour_data    = picture + 1
first_screen_data = picture + 1001
first_bitmap_data = picture + 2001
second_screen_data = picture + 10001
second_bitmap_data = picture + 11001
picture_end    = picture + 19001
first_bank     = $4000
first_screen   = $5c00
first_bitmap   = $6000
second_bank    = $8000
second_screen  = $8000
second_bitmap  = $a000
first_bank_bits = %10           ; CIA 2 value for bank 1 (3 - bank number)
second_bank_bits = %01          ; bank 2
multicolour    = text_control2 | $10    ; x scroll 0, frame 1
below_picture  = $33 + 200      ; the first raster line below the picture

memory_bits    .function bank, screen, bitmap
               .endf ((screen - bank) / $0400) << 4 | ((bitmap - bank) / $2000) << 3
first_memory   = memory_bits(first_bank, first_screen, first_bitmap)
second_memory  = memory_bits(second_bank, second_screen, second_bitmap)

        #basic_sys_line start

start
        sei                             ; no KERNAL interrupt: the frames swap on time
        lda #text_control1 & ~$10       ; display off while the picture is copied in
        sta vic_control1

        #copy_block first_screen_data, first_screen, 1000
        #copy_block first_bitmap_data, first_bitmap, 8000
        #copy_block second_screen_data, second_screen, 1000
        #copy_block second_bitmap_data, second_bitmap, 8000
        #copy_colour_ram colour_data

        lda background_data             ; the border shows the background colour too
        sta vic_border
        sta vic_background
        #select_vic_bank first_bank_bits
        lda #first_memory
        sta vic_memory
        lda #multicolour
        sta vic_control2
        lda #text_control1 | $20        ; bitmap mode, display on
        sta vic_control1
        #wait_for_no_key

        lda #below_picture
frame
        cmp raster                      ; once the picture is drawn,
        bne frame
        lda cia2_port_a                 ; the other frame's bank,
        eor #first_bank_bits ^ second_bank_bits
        sta cia2_port_a
        lda vic_memory                  ; its video matrix,
        eor #first_memory ^ second_memory
        sta vic_memory
        lda vic_control2                ; x scroll 1 for frame 2, 0 for frame 1
        eor #1
        sta vic_control2

        #next_frame_or_basic leave_line ; a key down ends the show

leave_line
        lda #below_picture
        cmp raster                      ; one swap a frame: this line must pass first
        beq leave_line
        bne frame

copy    #copy_routine

picture
        .cerror picture_end > first_screen, "the picture would lie where it is copied to"
