; Interlaced FLI viewer: started from BASIC with RUN, it shows the Funpainter 2 picture appended
; after its code until a key is pressed, then gives the text screen back and returns to BASIC.
;
; The picture is two multicolour FLI frames shown one after the other, a frame each 50 Hz PAL
; frame, so that the eye sees the mix of their colours; the second frame sits one pixel to the
; right (x scroll 1), which makes the mix look twice as fine across. Each frame is an FLI
; picture as the FLI viewer shows it: every picture line is made a bad line by rewriting $d011,
; and $d018 points the VIC-II at the line's own video matrix just before. Each frame has a whole
; VIC bank of its own, eight video matrices and a bitmap at the same places, so that one raster
; loop serves both; swapping the bank and the x scroll below the picture swaps the frames. The
; background colour changes on every line too, as the picture keeps one per line.
;
; Memory map while the picture shows:
;   $0801-        the BASIC line, this code, then at "picture":
;     +0      200  background colour of each picture line (read in place)
;     +200   1000  colour RAM, shared by both frames: copied to $d800
;     +1200 16384  frame 2: 8 video matrices of 1024 bytes, the bitmap, 192 unused: moved to $c000
;     +17584 16384 frame 1, the same: moved to $4000
;   $4000-$5fff   frame 1's video matrices, matrix l for line l of every character row
;   $6000-$7f3f   frame 1's bitmap                                           (VIC bank 1)
;   $c000-$dfff   frame 2's video matrices, in the RAM beneath I/O and the character ROM
;   $e000-$ff3f   frame 2's bitmap, in the RAM beneath the KERNAL              (VIC bank 3)
; Frame 2 moves first: its data lies where frame 1 goes. Frame 1 moves downwards in memory, from
; its lowest byte up, so it never overwrites what it has still to move.

        .cpu "6502"
        .include "c64.asm"
        .include "fli.asm"

; --- the picture in memory ---
backgrounds    = picture
colour_data    = picture + 200
second_data    = picture + 1200
first_data     = second_data + $4000
picture_end    = first_data + $4000
first_bank     = $4000
second_bank    = $c000
frame_size     = $4000          ; a whole VIC bank
first_bank_bits = %10           ; CIA 2 value for bank 1 (3 - bank number)
second_bank_bits = %00          ; bank 3
multicolour    = text_control2 | $10    ; x scroll 0, frame 1
below_picture  = first_line + 200   ; the first raster line below the picture

        #basic_sys_line start

start
        #start_fli_show
        lda #roms_and_charset           ; frame 2's matrices lie beneath the I/O registers
        sta processor_port
        #copy_block second_data, second_bank, frame_size
        lda #all_roms_and_io
        sta processor_port
        #copy_block first_data, first_bank, frame_size
        #copy_colour_ram colour_data

        lda #0                          ; the border black, as the picture has no colour for it
        sta vic_border
        #select_vic_bank first_bank_bits
        lda #multicolour
        sta vic_control2
        #wait_for_no_key

frame
        lda #matrix_bits(0)             ; line 0 as the lines above it leave it: its video matrix,
        sta vic_memory                  ; its background, and y scroll 3, which makes it a bad
        lda backgrounds                 ; line as on BASIC's screen but leaves lines $30-$32 none
        sta vic_background
        lda #control_bits(0)
        sta vic_control1

        #reach_first_picture_line

        #fli_lines_with_backgrounds backgrounds

        lda #below_picture              ; swap the frames once the picture is drawn
wait_below
        cmp raster
        bne wait_below
        lda cia2_port_a
        eor #first_bank_bits ^ second_bank_bits
        sta cia2_port_a
        lda vic_control2
        eor #1                          ; x scroll 1 for frame 2, 0 for frame 1
        sta vic_control2

        #next_frame_or_basic frame      ; a key down ends the show

copy    #copy_routine

picture
        .cerror picture_end > $a000, "the picture would load beyond BASIC's memory"
